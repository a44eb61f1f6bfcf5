#pragma once
// CPohladSwitcherView: the upper row of a timetable document's window. A narrow strip
// on the left holds one tab per view definition the year can show (the current one in
// white), with its whole name written upward; a click on a tab makes that view definition
// current. A strip too short for every name scrolls (two buttons at its foot, the wheel).
// The rest of the area hosts the timetable grid.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/CPuxDoc.h"
#include "platform/CDC.h"
#include "platform/ViewWindow.h"

class CLessonGridDlg;
class CPohlad;

class CPohladSwitcherView : public CViewWindow, public IPuxDocView {
public:
    using GridFactory = std::function<std::unique_ptr<CViewWindow>(CPuxDoc&)>;

    static constexpr int kStripWidth = 16;  ///< width of the tab strip
    static constexpr int kFontHeight = 13;  ///< height of the tabs' upward font
    static constexpr int kMaxTabs = 20;
    static constexpr int kGridId = 1000;  ///< the hosted grid's window id
    static constexpr int kLessonBarId = 606;     ///< the lesson grid bar's window id
    static constexpr int kLessonBarHeight = 64;  ///< its height under the grid
    static constexpr COLORREF kBackColour = RGB(0xDD, 0xE7, 0xF4);
    static constexpr COLORREF kTabColour = RGB(0xB9, 0xCD, 0xE8);

    /// One laid-out tab: its view definition, its extent along y in the window (scrolled; it
    /// may lie partly or wholly outside the tabs' area, and is then not shown) and its name.
    struct STab {
        CPohlad* pPohlad = nullptr;
        int nStart = 0;
        int nEnd = 0;
        std::string strName;
    };
    /// Space left free below the last tab's name.
    static constexpr int kTailSpace = 4;
    /// The narrowest gap either side of a name when the strip is short (the usual one is 5).
    static constexpr int kMinGap = 3;
    /// The height of each of the two scroll buttons at the foot of a scrolling strip.
    static constexpr int kScrollButtonHeight = 16;

    /// makeGrid makes the grid the switcher hosts (null: an empty view); faceName is the
    /// dialog font's face.
    CPohladSwitcherView(CPuxDoc& doc, GridFactory makeGrid, std::string faceName);
    ~CPohladSwitcherView() override;

    /// Creates the hosted grid (nothing in substitution mode).
    void OnInitialUpdate(bool bSubstitutionMode);
    void OnUpdate(CPuxDoc* pDoc, int nHint, CObject* pHint) override;
    void OnSize(int cx, int cy) override;
    void OnPaint(CDC& dc) override;
    /// A release in the strip makes the view definition of the tab under it current; on a
    /// scroll button it scrolls the tabs.
    void OnLButtonUp(unsigned nFlags, CPoint point) override;
    /// The wheel over the strip scrolls the tabs.
    void OnMouseWheel(unsigned nFlags, int nDelta, CPoint point) override;
    /// Keys and typed characters go to the grid.
    void OnKeyDown(unsigned nChar, unsigned nRepCnt, unsigned nFlags) override;
    void OnChar(unsigned nChar, unsigned nRepCnt, unsigned nFlags) override;

    /// Lays the tabs out with the context's measure (the rotated font is selected) in the
    /// strip's height: the usual spacing while every name fits, then narrower gaps; a strip
    /// too short even then scrolls by whole tabs and shows only the names that fit whole (the
    /// current tab is brought into view whenever the current view definition changes).
    void LayoutTabs(CDC& dc);
    const std::vector<STab>& GetTabs() const { return m_tabs; }
    /// The shown tab whose extent holds y inside the tabs' area, or null.
    const STab* HitTab(int y) const;
    /// The tab is drawn: its whole name lies in the tabs' area (or, a strip shorter than the
    /// name, it is the first tab in view).
    bool IsTabShown(const STab& tab) const;
    /// The index of the first tab in view.
    int GetFirstShown() const { return m_nFirstShown; }
    /// The strip scrolls: its names need more than its height.
    bool IsScrolling() const { return m_bScrolling; }
    /// How far the tabs are scrolled in pixels (0: the first at its place; else the first tab in
    /// view stands where the first of all does), and the most they can be.
    int GetScroll() const { return m_nScroll; }
    int GetMaxScroll() const { return m_nMaxScroll; }
    /// The bottom of the tabs' area: the strip's height, less the scroll buttons when it scrolls.
    int GetTabsBottom() const;
    /// Moves the tabs by whole tabs (positive: towards the later tabs), kept within the range.
    void ScrollTabs(int nTabs);
    CViewWindow* GetGrid() const { return m_pGrid.get(); }
    /// The lesson grid bar under a class grid (null for other grids).
    CLessonGridDlg* GetLessonGridBar() const { return m_pLessonBar.get(); }
    CViewWindow* GetLessonBarPane() const { return m_pBarPane.get(); }
    bool IsLessonBarShown() const;
    /// The strip is shown (the grid then leaves it free).
    bool m_bShowStrip = true;
    /// Right-to-left layout: the strip stands at the right edge, drawn mirrored, and the grid
    /// left of it. Read when the view is made and on every general refresh.
    bool IsRightToLeft() const { return m_bRightToLeft; }

    /// A font from the framework's fourteen font arguments, of which the height, escapement,
    /// orientation (taken as the escapement when that is 0), weight, underline flag and face
    /// count; no italics or strike-out.
    static bool CreateLanguageFont(CFont& font, int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight,
                                   int bItalic, int bUnderline, int bStrikeOut, int nCharSet, int nOutPrecision,
                                   int nClipPrecision, int nQuality, int nPitchAndFamily, const std::string& face);

private:
    CRect GetGridRect() const;
    /// The strip in its own left-to-right coordinates.
    void DrawStrip(CDC& dc);
    bool m_bRightToLeft = false;
    /// Places the grid and, while it is shown, the lesson grid bar under it.
    void LayoutChildren();

    CPuxDoc& m_doc;
    GridFactory m_makeGrid;
    CFont m_font;
    std::unique_ptr<CLessonGridDlg> m_pLessonBar;  ///< declared before the windows that show it
    std::unique_ptr<CViewWindow> m_pGrid;
    std::unique_ptr<CViewWindow> m_pBarPane;
    std::vector<STab> m_tabs;
    bool m_bScrolling = false;
    int m_nScroll = 0;
    int m_nMaxScroll = 0;
    int m_nFirstShown = 0;                     ///< the first tab in view
    int m_nLastFirst = 0;                      ///< the last tab that can be the first in view
    int m_nWheelRest = 0;                      ///< wheel movement short of a notch
    const CPohlad* m_pShownCurrent = nullptr;  ///< the current view definition the scroll was last fitted to
};
