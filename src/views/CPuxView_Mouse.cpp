// The card pane's mouse: picking an entry for the grid, dropping held cards, the tabs,
// scrolling by rows, the menus, the floating window, the hovered entry in the information box.

#include <algorithm>

#include "lessons/CHodina.h"
#include "records/CPohlad.h"
#include "records/CPredmet.h"
#include "views/CPuxView.h"
#include "views/CTriedyView.h"

void CPuxView::PickItem(CPuxViewMHodina& item) {
    CObList cards;
    for (CObject* p : item.m_lstKarta) cards.AddTail(p);
    if (cards.IsEmpty() && item.m_nKind != 2) return;
    // A view of students cannot take unplaced cards, a view without rooms no rooms.
    CTriedyView* pGrid = GetGridView();
    const CPohlad* pPohlad = pGrid ? pGrid->GetPohlad() : nullptr;
    const int nRows = pPohlad ? pPohlad->GetRowObjectType() : ObjectTypeNone;
    if (item.m_nKind == 0 && nRows == ObjectTypeStudent) m_doc.SetActivePohladByType(0);
    if (item.m_nKind == 1 && nRows != ObjectTypeRoom) m_doc.SetActivePohladByType(4);
    if (item.m_nKind == 2) {
        // The subject's sections for the entry's students: the grid shows where they lie.
        CMHodina held;
        held.m_pRok = m_doc.m_pRok;
        held.SetContextObject(item.m_pRequestSubject);
        for (CObject* p : item.m_lstHodina) held.AddHodina(static_cast<CHodina*>(p));
        for (CObject* p : item.m_lstZiak) held.AddObject(p);
        m_doc.SetPickedLesson(held);
        return;
    }
    m_doc.SetPickedCards(cards, false);
    // The grid shows the rows that can take them.
    m_doc.RevealPickedLesson();
}

void CPuxView::OnLButtonDown(unsigned nFlags, CPoint point) {
    point.x = MirrorX(point.x);
    // Holding cards, a click here only drops them.
    if (!m_doc.m_PickedHodina.IsEmpty()) {
        m_doc.ClearPickedLesson();
        return;
    }
    if (m_rectPanel.IsRectEmpty()) return;
    CTriedyView* pGrid = GetGridView();
    const CPohlad* pPohlad = pGrid ? pGrid->GetPohlad() : nullptr;
    if (!pPohlad || pPohlad->m_nType != 5) {
        if (CPuxViewMHodina* pItem = LayoutItems(nullptr, &point)) {
            // An entry that cannot be placed here opens its menu instead.
            if (!pItem->m_bDisabled && CanPlaceItem(*pItem, true))
                PickItem(*pItem);
            else
                ShowItemMenu(nFlags, point);
            return;
        }
    }
    const int nTab = HitTestTab(point.x - m_rectPanel.left, point.y - m_rectPanel.top);
    if (nTab >= 0) {
        CRadSelector& selector = m_doc.m_Selector;
        selector.m_nFirstShown[static_cast<std::size_t>(nTab)] = 0;
        m_nMenuTab = nTab;
        if (nTab == 0) {
            selector.m_nMode = 0;
            m_doc.UpdateAllViews(26);
            m_doc.UpdateAllViews(15);
        } else {
            OpenObjectMenu(nTab, point);
        }
        return;
    }
    if (GetUpArrowRect().PtInRect(point)) {
        const int n = GetScrollIndex();
        if (n < 1 || n >= m_items.GetCount()) return;
        SetScrollIndex(std::max(0, GetNeighbourRowStart(-1)));
        m_doc.UpdateAllViews(26);
        return;
    }
    if (GetDownArrowRect().PtInRect(point)) {
        const int n = GetNeighbourRowStart(+1);
        if (n < 0) return;
        SetScrollIndex(n);
        m_doc.UpdateAllViews(26);
        return;
    }
    if (m_rectPreviewIcon.PtInRect(point) && m_doc.m_Selector.HasObjects()) ToggleFloating(point);
}

void CPuxView::OnRButtonDown(unsigned nFlags, CPoint point) {
    point.x = MirrorX(point.x);
    if (!m_doc.m_PickedHodina.IsEmpty()) {
        m_doc.ClearPickedLesson();
        return;
    }
    if (ShowItemMenu(nFlags, point)) return;
    if (m_rectPanel.PtInRect(point)) ShowPanelMenu(point);
}

void CPuxView::OnMouseMove(unsigned /*nFlags*/, CPoint point) {
    point.x = MirrorX(point.x);
    CPuxViewMHodina* pItem = LayoutItems(nullptr, &point);
    if (!pItem) return;
    // The entry under the mouse is the document's highlighted item: every view shows it, and
    // the information boxes describe it (hint 121).
    if (!pItem->m_pRok) pItem->m_pRok = m_doc.m_pRok;
    m_doc.SetHighlightedLesson(*pItem);
}

void CPuxView::OnKeyDown(unsigned nChar, unsigned nRepCnt, unsigned nFlags) {
    if (CTriedyView* pGrid = GetGridView()) pGrid->OnKeyDown(nChar, nRepCnt, nFlags);
}
