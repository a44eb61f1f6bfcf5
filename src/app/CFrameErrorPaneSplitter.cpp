/*
 * Forwards row queries and changes to the splitter currently set, zeroing both outputs when there
 * is none or the query fails, and ignoring changes to rows outside its count.
 */
#include "app/CFrameErrorPaneSplitter.h"

#include "platform/ViewWindow.h"

void CFrameErrorPaneSplitter::GetRowInfo(int nRow, int& nCurrent, int& nMinimum) const {
    nCurrent = 0;
    nMinimum = 0;
    if (m_pSplitter && !m_pSplitter->GetRowInfo(nRow, nCurrent, nMinimum)) nCurrent = nMinimum = 0;
}

void CFrameErrorPaneSplitter::SetRowInfo(int nRow, int nIdeal, int nMinimum) {
    if (m_pSplitter && nRow >= 0 && nRow < m_pSplitter->GetRowCount()) m_pSplitter->SetRowInfo(nRow, nIdeal, nMinimum);
}

void CFrameErrorPaneSplitter::RecalcLayout() {
    if (m_pSplitter) m_pSplitter->RecalcLayout();
}
