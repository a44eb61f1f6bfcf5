// Picking and placing cards by hand.

#include "views/GridPlacement.h"

#include "document/CPuxDoc.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/CMHodina.h"
#include "model/CRok.h"
#include "platform/CObList.h"
#include "views/CTriedyView.h"
#include "views/CVPolicko.h"

bool GridDropCard(CRokObject& /*record*/, CTriedyView& view, CVPolicko* /*pCell*/, CKarta* pKarta) {
    CPuxDoc* pDoc = view.GetDocument();
    if (!pDoc || !pKarta || !pKarta->IsPlaced() || pKarta->IsLocked()) return false;
    pDoc->UpdateAllViews(104, pKarta);
    pDoc->UpdateAllViews(26);
    UnplaceKarta(pKarta);
    CObList held;
    held.AddTail(pKarta);
    pDoc->SetPickedCards(held, false);
    pDoc->SetModifiedFlag(true);
    return true;
}

bool GridPlaceHeldLesson(CRokObject& record, CTriedyView& view, const CMHodina& held, CVPolicko* pCell) {
    CPuxDoc* pDoc = view.GetDocument();
    if (!pDoc || !pDoc->m_pRok || !pCell || pCell->m_nDay < 0 || pCell->m_nPeriod < 0) return false;
    const CRok& rok = *pDoc->m_pRok;
    CKarta* pKarta = nullptr;
    for (CObject* p : held.m_lstKarta) {
        auto* pCandidate = static_cast<CKarta*>(p);
        if (pCandidate->IsPlaced() || !pCandidate->m_pHodina) continue;
        if (!record.IsInLesson(pCandidate->m_pHodina, view.m_nLessonFlags)) continue;
        pKarta = pCandidate;
        break;
    }
    if (!pKarta) return false;
    if (!rok.IsValidPeriod(pCell->m_nPeriod) || !rok.IsValidPeriod(pCell->m_nPeriod + pKarta->GetLessonLength()))
        return false;
    const int nTerms = pKarta->m_pHodina->m_nTerms != 0 ? pKarta->m_pHodina->m_nTerms : -1;
    if (!PlaceKarta(pKarta, 1 << pCell->m_nDay, pCell->m_nPeriod, nTerms, -1)) return false;
    view.InvalidateCardRects(pKarta);

    CObList rest;
    for (CObject* p : held.m_lstKarta)
        if (!static_cast<CKarta*>(p)->IsPlaced()) rest.AddTail(p);
    if (rest.IsEmpty()) pDoc->ClearPickedLesson();
    else pDoc->SetPickedCards(rest, false);
    pDoc->UpdateAllViews(26);
    return true;
}
