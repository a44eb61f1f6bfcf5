// The year's card operations: registering, detaching and deleting cards.

#include "core/CFastObList.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"

namespace {
/// The classes of the lesson's groups, each once, in group order.
void CollectSkupinaTriedy(const CHodina& hodina, CFastObList& out) {
    // Entries that are not groups, and groups without a class, are passed over. Two groups of one
    // class yield that class once.
    for (CObject* p : hodina.m_lstSkupiny)
        if (const auto* pSkupina = DynamicDowncast<CSkupina>(p); pSkupina && pSkupina->m_pTrieda)
            out.AddUnique(pSkupina->m_pTrieda);
}
}  // namespace

// A card already listed is not listed again, but its registration is repeated, so classes whose
// groups joined the lesson since then receive it too.
void CRok::AddKarta(CKarta* pKarta) {
    if (!pKarta) return;
    if (m_lstKarty.IndexOf(pKarta) >= 0) {
        pKarta->AttachOwner(this);
        RegisterListedKarta(pKarta);
        return;
    }
    AddUnlistedKarta(pKarta);
}

// Makes no search of the year's list, so the caller must know that the card is not in it yet.
void CRok::AddUnlistedKarta(CKarta* pKarta) {
    if (!pKarta) return;
    pKarta->AttachOwner(this);
    // Id 0 means not numbered yet; a card that brings its own id keeps it.
    if (pKarta->m_nRecordId == 0) pKarta->m_nRecordId = m_lstKarty.GetNextFreeId();
    m_lstKarty.Add(pKarta);
    RegisterListedKarta(pKarta);
}

// Can be repeated for the same card: both the lesson's and the classes' lists are checked before
// it is added.
void CRok::RegisterListedKarta(CKarta* pKarta) {
    if (CHodina* pHodina = pKarta->m_pHodina) {
        if (!pHodina->m_lstKarty.Contains(pKarta)) pHodina->m_lstKarty.AddTail(pKarta);
        CFastObList triedy;
        CollectSkupinaTriedy(*pHodina, triedy);
        for (CObject* p : triedy) {
            auto* pTrieda = static_cast<CTrieda*>(p);
            pTrieda->m_lstKarty.AddUnique(pKarta);
            // While this list is set, the class is only noted in it, possibly once per card, and
            // its week cycle is not recalculated here.
            if (m_pPendingWeekCycles)
                m_pPendingWeekCycles->push_back(pTrieda);
            else
                pTrieda->RecalcWeekCycle();
        }
    }
    SetModified();
}

// Without bDelete the card stays allocated and stays in its lesson's card list; only the year and
// its classes let go of it.
void CRok::DetachKarta(CKarta* pKarta, bool bDelete) {
    if (!pKarta) return;
    // Classes are searched rather than taken from the lesson: its groups may have changed
    // since the card was added.
    for (CTrieda* pTrieda : m_lstTriedy)
        if (pTrieda->m_lstKarty.RemoveAllOf(pKarta)) pTrieda->RecalcWeekCycle();
    m_lstKarty.Remove(pKarta);
    if (!bDelete) return;
    UnplaceKarta(pKarta);
    if (pKarta->m_pHodina) {
        CObList& karty = pKarta->m_pHodina->m_lstKarty;
        // The search restarts after each removal because positions shift, and it clears
        // duplicates, so the lesson keeps no pointer to the freed card.
        for (int i = karty.Find(pKarta); i >= 0; i = karty.Find(pKarta)) karty.RemoveAt(i);
    }
    delete pKarta;
}

void CRok::DeleteKarta(CKarta* pKarta) {
    if (!pKarta || m_lstKarty.IndexOf(pKarta) < 0) return;
    // Read now, because DetachKarta frees the card before the lesson is dealt with.
    CHodina* pHodina = pKarta->m_pHodina;
    if (pHodina && m_lstHodiny.IndexOf(pHodina) >= 0) {
        const CObList& karty = pHodina->m_lstKarty;
        // An empty card list counts as last too. A single entry counts only if it is this very
        // card.
        const bool bLast = karty.GetCount() == 0 || (karty.GetCount() == 1 && karty.GetHead() == pKarta);
        if (bLast) {
            // The lesson goes with its last card.
            DetachKarta(pKarta, true);
            DeleteHodina(pHodina, true);
            SetModified();
            return;
        }
        // One meeting fewer.
        if (pHodina->m_nCount > 1) --pHodina->m_nCount;
    }
    DetachKarta(pKarta, true);
    SetModified();
}
