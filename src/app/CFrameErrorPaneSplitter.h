#pragma once
// CFrameErrorPaneSplitter: the document's view of the main window's splitter, whose row 1
// holds the error pane under the timetable. The application points it at the splitter of
// the document window it shows; with none shown (no document, a headless run) it reports
// empty rows and leaves the layout alone.

#include "document/PlacementView.h"

class CSplitterWnd;

class CFrameErrorPaneSplitter final : public IErrorPaneSplitter {
public:
    /// The splitter the rows are of; null when no document window is shown.
    void SetSplitter(CSplitterWnd* pSplitter) { m_pSplitter = pSplitter; }
    CSplitterWnd* GetSplitter() const { return m_pSplitter; }

    void GetRowInfo(int nRow, int& nCurrent, int& nMinimum) const override;
    void SetRowInfo(int nRow, int nIdeal, int nMinimum) override;
    void RecalcLayout() override;

private:
    CSplitterWnd* m_pSplitter = nullptr;
};
