// The lesson-grid view: one column per subject, a summary column, cell selection.

#include <algorithm>

#include "lessons/CHodina.h"
#include "lessons/CMHodina.h"
#include "model/CRok.h"
#include "records/CPohlad.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "views/CTriedyView.h"
#include "views/CVPolicko.h"
#include "views/CVRiadok.h"

namespace {

constexpr COLORREF kSubjectCellGrey = RGB(0x80, 0x80, 0x80);
constexpr COLORREF kSubjectCellPink = 0x02DCDCFF;
constexpr COLORREF kSubjectCellFill = RGB(0xE6, 0xE6, 0xE6);

}  // namespace

bool CTriedyView::IsCellSelected(const CVRiadok* pRow, const CVPolicko* pCell) const {
    return std::any_of(m_selectedCells.begin(), m_selectedCells.end(),
                       [&](const auto& pair) { return pair.first == pRow && pair.second == pCell; });
}

void CTriedyView::SelectCell(CVRiadok* pRow, CVPolicko* pCell, bool bSelect) {
    const auto it = std::find(m_selectedCells.begin(), m_selectedCells.end(), std::make_pair(pRow, pCell));
    if (bSelect) {
        if (it != m_selectedCells.end()) return;
        m_selectedCells.emplace_back(pRow, pCell);
    } else {
        if (it == m_selectedCells.end()) return;
        m_selectedCells.erase(it);
    }
    InvalidateCell(pRow, pCell);
}

void CTriedyView::ClearCellSelection() {
    for (const auto& [pRow, pCell] : m_selectedCells) InvalidateCell(pRow, pCell);
    m_selectedCells.clear();
}

bool CTriedyView::GetCellLessons(const CVRiadok* pRow, const CVPolicko* pCell, CMHodina& hodina) const {
    hodina.Clear(true);
    if (!pRow || !pCell || !pRow->m_pTrieda) return false;
    hodina.SetContextObject(pRow->m_pTrieda);
    if (pCell->m_pObject) hodina.SetContextObject(pCell->m_pObject);
    CFastObList lessons;
    pRow->m_pTrieda->GetLessons(lessons, m_nLessonFlags);
    for (CObject* p : lessons) {
        auto* pHodina = static_cast<CHodina*>(p);
        if (pCell->m_bSummary || pHodina->m_pPredmet == pCell->m_pObject) hodina.AddHodina(pHodina);
    }
    hodina.Validate(CMHodina::kValidLists | CMHodina::kValidPeriods);
    return !hodina.IsEmpty();
}

void CTriedyView::DrawSubjectCells(CDC& dc, const CVRiadok* pRow, int top, int bottom) {
    const CPohlad* pPohlad = GetPohlad();
    CMHodina hodina;
    for (int i = 0; i < m_design.GetCount(); ++i) {
        const CVPolicko* pCell = m_design.GetCell(i);
        int x0 = 0;
        int x1 = 0;
        GetCellSpan(pCell, x0, x1);
        const CRect rect(x0 + 1, top + 1, x1, bottom);
        const bool bSelected = IsCellSelected(pRow, pCell);
        if (!GetCellLessons(pRow, pCell, hodina)) {
            if (bSelected) dc.FillSolidRect(rect, kSubjectCellGrey);
            else if (hodina.m_pPredmet && hodina.CountZiakPredmet() > 0) dc.FillSolidRect(rect, kSubjectCellPink);
            continue;
        }
        dc.SetTextColor(bSelected ? RGB(255, 255, 255) : RGB(0, 0, 0));
        dc.SetBkMode(TRANSPARENT);
        if (pCell->m_bSummary) {
            if (bSelected) dc.FillSolidRect(rect, kSubjectCellGrey);
            dc.SelectObject(&m_uiFont);
            dc.DrawText(hodina.GetText(7, 0), rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            continue;
        }
        const bool bNoTeacher = hodina.m_lstUcitel.IsEmpty();
        dc.FillSolidRect(rect, bSelected ? kSubjectCellGrey : bNoTeacher ? kSubjectCellPink : kSubjectCellFill);
        COLORREF colours[100];
        int nCount = 0;
        hodina.GetColours(7, 100, colours, nCount, false);
        if (nCount > 0) DrawColourStripes(colours, nCount, dc, CRect(rect.left, rect.top, rect.left + 2, rect.bottom));
        const int nMode = pPohlad ? pPohlad->m_nCardColor[0] : 0;
        if (nMode > 0) {
            hodina.GetColours(nMode, 100, colours, nCount, false);
            if (nCount > 0)
                DrawColourStripes(colours, nCount, dc, CRect(rect.left + 2, rect.top, rect.left + 6, rect.bottom));
        }
        // The view's text lines, right-aligned, one slice each.
        const int nLines = pPohlad ? pPohlad->GetCardLineCount() : 1;
        dc.SelectObject(&m_headerFont);
        for (int k = 0; k < nLines; ++k) {
            const int nKind = pPohlad ? pPohlad->m_nCardText[k] : 7;
            std::string text;
            if (nKind == PohladTextStudentsCount) {
                const int n = hodina.CountZiakPredmet();
                if (n != 0) text = "(" + std::to_string(n) + ")";
            } else if (nKind != 0) {
                text = hodina.GetText(nKind, 0);
            }
            const CRect slice(rect.left, rect.top + rect.Height() * k / nLines, rect.right - 2,
                              rect.top + rect.Height() * (k + 1) / nLines);
            dc.DrawText(text, slice, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    }
}
