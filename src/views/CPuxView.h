#pragma once
// CPuxView: the card pane, the lower row of a document window. Left, the information box
// describes the card under the mouse; right, the card panel lists what still waits to be
// placed (cards not on the timetable, placed cards that still lack a room) as small cards,
// equal copies stacked. A click on an entry hands its cards to the document; the grid
// above places them. Its mouse handling is in CPuxView_Mouse.cpp.

#include <cstdint>

#include "core/CFastObList.h"
#include "document/CPuxDoc.h"
#include "lessons/CMHodina.h"
#include "platform/ViewWindow.h"

class CHodina;
class CPuxView;
class CRok;
class CTriedyView;

/// One entry of the card panel: a descriptor of its cards and lessons.
class CPuxViewMHodina : public CMHodina {
public:
    CPuxView* m_pView = nullptr;
    int m_nKind = 0;           ///< 0 cards not placed, 1 placed cards without all rooms
    bool m_bRowStart = false;  ///< the entry begins a row of the panel (set by the layout)
    int m_nCount = 0;          ///< kind 0: stacked equal copies; kind 1: cards without rooms
    bool m_bDisabled = false;  ///< shown grey, cannot be picked
    CRect m_rect;              ///< where the layout put it (empty when not shown)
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

    explicit CPuxView(CPuxDoc& doc);
    ~CPuxView() override;

    // --- entries --------------------------------------------------------------------------------
    /// The sort key of a lesson: ((subject position) x 100 + class position) x 1000, plus
    /// the seminar group for a lesson offered to seminar classes (whose first seminar class
    /// is its class); a lesson without a class counts class position 0.
    static std::int64_t LessonSortKey(const CRok& rok, const CHodina& hodina);
    /// The shadow layers drawn under an entry of that count: count - 1, at most 5.
    static int ShadowLayers(int nCount);
    /// Rebuilds the entries from the document (left as they are without a grid view).
    void RebuildItems();
    /// Lays the entries out into the panel (reading them again after a hint); draws them with a context, and
    /// answers the entry under the point (null when none or no point).
    CPuxViewMHodina* LayoutItems(CDC* pDC, const CPoint* pPoint);
    const CFastDObList& GetItems() const { return m_items; }
    /// Kind 0: true without the grid test, else when a row of the grid takes part in one of
    /// its cards' lessons. Kind 1: when one of its cards still lacks a room.
    bool CanPlaceItem(const CPuxViewMHodina& item, bool bGridTest) const;
    /// The document holds the entry's cards for placement in the grid.
    void PickItem(CPuxViewMHodina& item);
    /// 0: the scroll index; +1: the next row start after it, or -1; -1: the previous row
    /// start, 0 when none (-1 at index 0 or outside the list).
    int GetNeighbourRowStart(int nDirection) const;
    int GetScrollIndex() const { return m_nScroll; }
    /// Whether parallel cards of the same class join an entry (the panel menu's option).
    bool m_bGroupParallel = false;

    // --- geometry --------------------------------------------------------------------------------
    const CRect& GetPanelRect() const { return m_rectPanel; }
    const CRect& GetInfoRect() const { return m_rectInfo; }
    CRect GetUpArrowRect() const;
    CRect GetDownArrowRect() const;

    // --- window events -----------------------------------------------------------------------
    void OnUpdate(CPuxDoc* pDoc, int nHint, CObject* pHint) override;
    void OnSize(int cx, int cy) override;
    void OnPaint(CDC& dc) override;
    void OnLButtonDown(unsigned nFlags, CPoint point) override;
    void OnLButtonDblClk(unsigned nFlags, CPoint point) override { OnLButtonDown(nFlags, point); }
    void OnRButtonDown(unsigned nFlags, CPoint point) override;
    void OnMouseMove(unsigned nFlags, CPoint point) override;
    void OnKeyDown(unsigned nChar, unsigned nRepCnt, unsigned nFlags) override;

    CPuxDoc& GetDocument() const { return m_doc; }

private:
    CTriedyView* GetGridView() const;
    /// Whether a row of the grid takes part in the lesson.
    bool GridTakesPartIn(const CHodina* pHodina) const;
    void DrawPanel(CDC& dc);
    void DrawInfoBox(CDC& dc);
    void DrawArrow(CDC& dc, const CRect& rect, bool bUp);

    CPuxDoc& m_doc;
    CFastDObList m_items;
    CRect m_rectInfo{5, 9, 289, 101};
    CRect m_rectPanel{kPanelLeft, 0, 780, 75};
    int m_nScroll = 0;
    CMHodina m_hover;  ///< what the information box describes
    bool m_bItemsDirty = true;  ///< a hint came since the entries were read
};
