// The card pane's mouse: picking an entry for the grid, dropping held cards, scrolling by
// rows, the hovered entry in the information box.

#include "views/CPuxView.h"
#include "views/CTriedyView.h"

void CPuxView::PickItem(CPuxViewMHodina& item) {
    CObList cards;
    for (CObject* p : item.m_lstKarta) cards.AddTail(p);
    if (cards.IsEmpty()) return;
    m_doc.SetPickedCards(cards, false);
    // The grid shows the rows that can take them.
    m_doc.RevealPickedLesson();
}

void CPuxView::OnLButtonDown(unsigned /*nFlags*/, CPoint point) {
    // Holding cards, a click here only drops them.
    if (!m_doc.m_PickedHodina.IsEmpty()) {
        m_doc.ClearPickedLesson();
        return;
    }
    if (CPuxViewMHodina* pItem = LayoutItems(nullptr, &point)) {
        // A disabled entry waits for its menu (which comes with the pane's menus).
        if (!pItem->m_bDisabled && CanPlaceItem(*pItem, true)) PickItem(*pItem);
        return;
    }
    if (GetUpArrowRect().PtInRect(point)) {
        const int n = GetNeighbourRowStart(-1);
        if (n < 0) return;
        m_nScroll = n;
        m_doc.UpdateAllViews(26);
    } else if (GetDownArrowRect().PtInRect(point)) {
        const int n = GetNeighbourRowStart(+1);
        if (n < 0) return;
        m_nScroll = n;
        m_doc.UpdateAllViews(26);
    }
}

void CPuxView::OnRButtonDown(unsigned /*nFlags*/, CPoint /*point*/) {
    if (!m_doc.m_PickedHodina.IsEmpty()) m_doc.ClearPickedLesson();
}

void CPuxView::OnMouseMove(unsigned /*nFlags*/, CPoint point) {
    CPuxViewMHodina* pItem = LayoutItems(nullptr, &point);
    if (!pItem) return;
    pItem->Validate(CMHodina::kValidLists | CMHodina::kValidPeriods);
    m_hover.Validate(CMHodina::kValidLists | CMHodina::kValidPeriods);
    if (pItem->Equals(m_hover)) return;
    m_hover.Assign(*pItem);
    m_hover.m_pRok = m_doc.m_pRok;
    InvalidateRect(m_rectInfo);
}

void CPuxView::OnKeyDown(unsigned nChar, unsigned nRepCnt, unsigned nFlags) {
    if (CTriedyView* pGrid = GetGridView()) pGrid->OnKeyDown(nChar, nRepCnt, nFlags);
}
