#pragma once
// CPuxView: the card pane, the lower row of a document window. Left, the information box
// describes the card under the mouse; right, the card panel lists what still waits to be
// placed (cards not on the timetable, placed cards that still lack a room) as small cards,
// equal copies stacked, for the records the tabs at its bottom choose (the document's
// selector). A click on an entry hands its cards to the document; the grid above places
// them. Its mouse handling is in CPuxView_Mouse.cpp, its menus in CPuxView_Menus.cpp.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CFastObList.h"
#include "document/CPuxDoc.h"
#include "lessons/CMHodina.h"
#include "platform/ViewWindow.h"

class CHodina;
class CPredmet;
class CZiakPredmet;
class CPopupMenu;
class CPopupMenuItem;
class CPuxView;
class CPuxvrhWnd;
class CRok;
class CTriedyView;

/// One entry of the card panel: a descriptor of its cards and lessons.
class CPuxViewMHodina : public CMHodina {
public:
    CPuxView* m_pView = nullptr;
    int m_nKind = 0;           ///< 0 cards not placed, 1 placed cards without all rooms, 2 open course requests
    bool m_bRowStart = false;  ///< the entry begins a row of the panel (set by the layout)
    int m_nCount = 0;          ///< kind 0: stacked equal copies; kind 1: cards without rooms; kind 2: requests
    bool m_bDisabled = false;  ///< shown grey, cannot be picked
    CRect m_rect;              ///< where the layout put it (empty when not shown)
    /// Kind 2: the subject and its requests that no section covers yet (in the students'
    /// order); the entry's lessons are the subject's sections offered to their classes.
    CPredmet* m_pRequestSubject = nullptr;
    std::vector<CZiakPredmet*> m_requests;
};

class CPuxView : public CViewWindow, public IPuxDocView {
public:
    static constexpr int kPanelLeft = 297;  ///< the card panel starts here
    static constexpr int kPanelMargin = 4;
    static constexpr int kTabRowHeight = 35;  ///< reserved at the panel's bottom
    static constexpr int kHeaderHeight = 15;
    static constexpr int kEntryGap = 8;
    static constexpr int kGroupGap = 10;
    static constexpr int kMaxShadows = 5;
    static constexpr int kReopenDelayMs = 500;
    static constexpr int kObjectMenuFirst = 32781;     ///< the tab object menus' first command
    static constexpr int kQuickPositionFirst = 40392;  ///< 23 quick positions A to Z
    static constexpr int kQuickPositionCount = 23;

    explicit CPuxView(CPuxDoc& doc);
    ~CPuxView() override;

    // --- entries --------------------------------------------------------------------------------
    /// The sort key of a lesson: ((subject position) x 100 + class position) x 1000, plus
    /// the seminar group for a lesson offered to seminar classes (whose first seminar class
    /// is its class); a lesson without a class counts class position 0.
    static std::int64_t LessonSortKey(const CRok& rok, const CHodina& hodina);
    /// The shadow layers drawn under an entry of that count: count - 1, at most 5.
    static int ShadowLayers(int nCount);
    /// Rebuilds the entries from the document's selection (left as they are without a grid view).
    void RebuildItems();
    /// Lays the entries out into the panel (reading them again after a hint); draws them with a context, and
    /// answers the entry under the point (null when none or no point).
    CPuxViewMHodina* LayoutItems(CDC* pDC, const CPoint* pPoint);
    const CFastDObList& GetItems() const { return m_items; }
    /// Kind 0: true without the grid test, else when a row of the grid takes part in one of
    /// its cards' lessons. Kind 1: when one of its cards still lacks a room. Kind 2: when a
    /// section of the subject offered to one of its students' classes has a placed card.
    bool CanPlaceItem(const CPuxViewMHodina& item, bool bGridTest) const;
    /// The document holds the entry's cards for placement in the grid.
    void PickItem(CPuxViewMHodina& item);
    /// 0: the scroll index; +1: the next row start after it, or -1; -1: the previous row
    /// start, 0 when none (-1 at index 0 or outside the list).
    int GetNeighbourRowStart(int nDirection) const;
    /// The index of the first entry shown: the selector keeps one per mode.
    int GetScrollIndex() const;
    void SetScrollIndex(int nIndex);
    /// Whether parallel cards of the same class join an entry (the panel menu's option).
    bool m_bGroupParallel = false;
    bool m_bRightToLeft = false;

    // --- tabs and menus (CPuxView_Menus.cpp) -------------------------------------------------------
    /// The tab unit: 24 pixels, 32 from the display size 21.
    int GetTabUnit() const;
    /// The tab under a point relative to the panel's top left: 0 all, 1 classes, 2 teachers,
    /// 4 subjects, 3 rooms, or -1.
    int HitTestTab(int x, int y) const;
    /// Opens the object menu of tab 1 to 4 at a client point (classes, teachers, rooms,
    /// subjects; one entry a record, columns of 20, then "#2525").
    void OpenObjectMenu(int nTab, CPoint point);
    /// A command of the tab object menus: a record of the tab's kind alone, or the
    /// selection dialog for the last entry.
    void OnObjectMenuCommand(int nId);
    /// The entry menu at a client point; false when no entry is there.
    bool ShowItemMenu(unsigned nFlags, CPoint point);
    /// The panel menu at a client point.
    void ShowPanelMenu(CPoint point);
    /// Quick position i (0..22) of a lesson: the string kept by the year under "Quick
    /// position " and the letter, else asked for (and kept). False when the input was
    /// cancelled or empty: nothing is placed or stored.
    bool QuickPosition(CHodina& hodina, int nIndex);
    /// The year's key of quick position i.
    static std::string GetQuickPositionKey(int nIndex);
    /// Places a lesson by a string of day-period pairs ("112131": days 1, 2 and 3 in
    /// period 1), one pair a card in the lesson's order, after taking all its cards off the
    /// timetable. A pair that is not two digits, names no day of the year, a period that is
    /// not valid or a card that does not fit leaves that card unplaced. Answers the cards placed.
    static int ApplyQuickPosition(CRok& rok, CHodina& hodina, const std::string& positions);
    /// The ribbon's find box: the selector shows that one record (teacher, class, subject,
    /// room or student; other records and null change nothing); the views hear hint 15.
    void SelectObjectInPanel(CObject* pRecord);
    /// Kind 2, "#4053": the generator places the entry's requests (all open requests of the
    /// subject when the entry has none).
    void PlaceSeminarRequests(const CPuxViewMHodina& item);
    /// Kind 2, "#4052": the grid shows the entry's students; when a section is placed they are
    /// picked, else a message says why they cannot be.
    void ShowSeminarStudents(CPuxViewMHodina& item);

    // --- the floating timetable window ------------------------------------------------------------
    /// Opens it (when more than 500 ms passed since the last close) or closes it, at a
    /// client point of the pane.
    void ToggleFloating(CPoint point);
    CPuxvrhWnd* GetFloating() const { return m_pFloating.get(); }
    /// The floating window of one record (a class, teacher, room, subject or student) at a
    /// screen rectangle, in place of an open one; other records open nothing.
    void OpenFloatingFor(CObject* pRecord, const CRect& screen);
    /// Closes the floating window; with bRemember its closing time counts for the delay.
    void CloseFloating(bool bRemember);
    /// Prints (true) or previews (false) the document's current report; set by the window
    /// around the pane (the floating window's print buttons).
    std::function<void(CPuxDoc&, bool)> m_fnPrint;

    // --- geometry --------------------------------------------------------------------------------
    const CRect& GetPanelRect() const { return m_rectPanel; }
    const CRect& GetInfoRect() const { return m_rectInfo; }
    const CRect& GetPreviewIconRect() const { return m_rectPreviewIcon; }
    CRect GetUpArrowRect() const;
    CRect GetDownArrowRect() const;

    // --- right-to-left layout --------------------------------------------------------------------
    /// The pane lays out, draws and hit-tests left to right; in a right-to-left layout it is
    /// mirrored within its width, as the grid is. The direction is read when the pane is made
    /// and on every general refresh.
    bool IsRightToLeft() const { return m_bRightToLeft; }
    int MirrorX(int x) const;
    /// These hide the window's own, so that every part and point the pane names is mirrored.
    void InvalidateRect(const CRect& rect);
    CPoint ClientToScreen(const CPoint& point) const;

    // --- window events -----------------------------------------------------------------------
    void OnUpdate(CPuxDoc* pDoc, int nHint, CObject* pHint) override;
    void OnSize(int cx, int cy) override;
    void OnPaint(CDC& dc) override;
    /// The pane's drawing in its own left-to-right coordinates.
    void DrawPane(CDC& dc);
    void OnLButtonDown(unsigned nFlags, CPoint point) override;
    void OnLButtonDblClk(unsigned nFlags, CPoint point) override { OnLButtonDown(nFlags, point); }
    void OnRButtonDown(unsigned nFlags, CPoint point) override;
    void OnMouseMove(unsigned nFlags, CPoint point) override;
    void OnKeyDown(unsigned nChar, unsigned nRepCnt, unsigned nFlags) override;

    CPuxDoc& GetDocument() const { return m_doc; }
    int m_nMenuTab = 0;  ///< the tab whose object menu opened last (1 classes, 2 teachers, 3 rooms, 4 subjects)
    CPoint m_ptMenu;     ///< where (screen) that menu opened

private:
    CTriedyView* GetGridView() const;
    /// Whether a row of the grid takes part in the lesson.
    bool GridTakesPartIn(const CHodina* pHodina) const;
    /// The entries of the open course requests in the selection, one a subject.
    std::vector<CPuxViewMHodina*> BuildRequestItems(const std::vector<CHodina*>& lessons);
    void DrawPanel(CDC& dc);
    void DrawTabs(CDC& dc);
    void DrawInfoBox(CDC& dc);
    void DrawArrow(CDC& dc, const CRect& rect, bool bUp);
    /// The header line's text: the selection's description, or empty.
    std::string GetHeaderText() const;
    /// The texts of the five tabs in their order (all, classes, teachers, subjects, rooms).
    std::string GetTabText(int nTab) const;
    CPopupMenuItem* TrackPopup(CPopupMenu& menu, CPoint point);
    /// After a change of the cards: one undo step, the document modified, every view told.
    void CommitCardChange();

    CPuxDoc& m_doc;
    CFastDObList m_items;
    CRect m_rectInfo{5, 9, 289, 101};
    CRect m_rectPanel{kPanelLeft, 0, 780, 75};
    CRect m_rectPreviewIcon;
    int m_nHeaderTextWidth = 0;
    int m_anTabWidth[5] = {14, 24, 24, 24, 24};  ///< all, classes, teachers, subjects, rooms
    CMHodina m_hover;  ///< what the information box describes
    bool m_bItemsDirty = true;  ///< a hint came since the entries were read
    std::unique_ptr<CPuxvrhWnd> m_pFloating;
    std::chrono::steady_clock::time_point m_floatingClosed{};
    bool m_bFloatingShown = false;
};
