#pragma once
// CChildFrame: the window of one open timetable document. Its client area is a splitter
// of two rows: the view switcher with the timetable grid above, the card pane below. The
// card pane keeps its height, which follows the interface font size, when the window is
// resized; the upper row takes the change.

#include <functional>
#include <memory>
#include <string>

#include "platform/ViewWindow.h"
#include "views/CPohladSwitcherView.h"

class CPuxDoc;

/// The print commands of the card pane, which the frame passes on (the card pane implements it).
class IPrintCommandPane {
public:
    virtual ~IPrintCommandPane() = default;
    virtual void OnFilePrint() = 0;        ///< print with the print dialog
    virtual void OnFilePrintDirect() = 0;  ///< print without it
    virtual void OnFilePrintPreview() = 0;
};

/// How a document window makes its views; a missing maker gives an empty view.
struct SChildFrameViews {
    CPohladSwitcherView::GridFactory makeGrid;
    std::function<std::unique_ptr<CViewWindow>(CPuxDoc&)> makeCardPane;
    std::string faceName = "Arial";  ///< the dialog font's face
    bool bSubstitutionMode = false;
};

class CChildFrame : public CViewWindow {
public:
    static constexpr int kSplitterId = 0xE900;  ///< the splitter's window id (first pane)
    static constexpr int kMinRowHeight = 20;

    CChildFrame(CPuxDoc& doc, int nFontSize, SChildFrameViews views = {});
    ~CChildFrame() override;

    /// Creates the frame in the parent at the rectangle and builds its client area.
    void CreateFrame(CViewWindow* pParent, const CRect& rect);
    /// The card pane's height for an interface font size: 120 up to 14, 150 up to 17, 200
    /// up to 20, else 250.
    static int GetLowerRowHeight(int nFontSize);

    /// The print commands 57607 (print), 57608 (print without dialog) and 57609 (print
    /// preview, counted in the usage counters and the action trail) go to the card pane;
    /// true for these ids, even when there is no card pane to do them.
    bool OnCommand(int nId);

    /// Keeps the lower row's height and gives the change to the upper row.
    void OnSize(int cx, int cy) override;
    /// The frame's keys go to its view, the switcher with the grid (the frame is what takes
    /// the focus when the document opens and what Tab reaches).
    void OnKeyDown(unsigned nChar, unsigned nRepCnt, unsigned nFlags) override;
    void OnChar(unsigned nChar, unsigned nRepCnt, unsigned nFlags) override;

    CPuxDoc& GetDocument() const { return m_doc; }
    CSplitterWnd& GetSplitter() { return m_splitter; }
    CPohladSwitcherView* GetSwitcher() const { return m_pSwitcher.get(); }
    CViewWindow* GetCardPane() const { return m_pCardPane.get(); }

private:
    /// The splitter with the switcher above and the card pane below, at the font's heights.
    void OnCreateClient();

    CPuxDoc& m_doc;
    int m_nFontSize;
    SChildFrameViews m_views;
    CSplitterWnd m_splitter;
    std::unique_ptr<CPohladSwitcherView> m_pSwitcher;
    std::unique_ptr<CViewWindow> m_pCardPane;
    bool m_bSplitterReady = false;
};
