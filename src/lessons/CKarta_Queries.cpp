// Card queries used by placement: which cards may share a position and which collide.

#include "core/CFastObList.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcitel.h"

// Matches a card against others by comparing their lessons, and collects the cards that collide
// with it. Two cards may share a slot when their lessons agree in definitions and length, have no
// common teacher, and meet in a class through different groups of one division. Collisions are
// gathered from the lesson's teachers and groups, then cleared of the card itself and of its
// course section. The class lookups walk the same group list and settle for the first match.
bool CKarta::CanShareSlot(const CKarta& other) const {
    if (&other == this) return false;
    const CHodina* pA = m_pHodina;
    const CHodina* pB = other.m_pHodina;
    if (!pA || !pB || pA == pB) return false;
    if (IsPlaced() != other.IsPlaced()) return false;
    if (pA->m_pTermDef != pB->m_pTermDef || pA->m_pTyzdenDef != pB->m_pTyzdenDef || pA->m_pDenDef != pB->m_pDenDef ||
        pA->m_nLength != pB->m_nLength)
        return false;
    for (CObject* pUcitel : pA->m_lstUcitelia)
        if (pB->m_lstUcitelia.Contains(pUcitel)) return false;
    if (pA->m_lstSkupiny.IsEmpty()) return false;
    bool bPair = false;
    for (CObject* pObjectA : pA->m_lstSkupiny) {
        const auto* pSkupinaA = static_cast<const CSkupina*>(pObjectA);
        for (CObject* pObjectB : pB->m_lstSkupiny) {
            const auto* pSkupinaB = static_cast<const CSkupina*>(pObjectB);
            if (pSkupinaA->m_pTrieda != pSkupinaB->m_pTrieda) continue;
            // One clashing pair vetoes sharing even after a good pair: groups of different
            // divisions count as overlapping, as does the same group on both sides.
            if (pSkupinaA == pSkupinaB || pSkupinaA->m_nDelenie != pSkupinaB->m_nDelenie) return false;
            bPair = true;
        }
    }
    return bPair;
}

void CKarta::CollectCollidingKarta(CFastObList& out, bool bSkipAutomaticGroups) const {
    if (!m_pHodina) return;
    for (CObject* p : m_pHodina->m_lstUcitelia) static_cast<CUcitel*>(p)->CollectKartaCollidingWith(out, this, 0);
    CFastObList groups;
    for (CObject* p : m_pHodina->m_lstSkupiny) {
        const auto* pSkupina = static_cast<CSkupina*>(p);
        if (bSkipAutomaticGroups && pSkupina->m_bAutomatic) continue;
        pSkupina->CollectKartaCollidingWith(groups, this, 0);
    }
    out.AppendUnique(groups);
    out.RemoveFast(this);
    DropCourseSectionKarta(out);
}

void CKarta::DropCourseSectionKarta(CFastObList& list) const {
    // Counting down keeps the indexes still to visit unaffected by a removal.
    for (int i = list.GetCount() - 1; i >= 0; --i)
        if (KartaInSameCourseSection(this, static_cast<const CKarta*>(list.GetAt(i)))) list.RemoveFastAt(i);
}

CSkupina* CKarta::FindSkupinaForTrieda(const CTrieda* pTrieda) const {
    if (!m_pHodina) return nullptr;
    for (CObject* p : m_pHodina->m_lstSkupiny) {
        auto* pSkupina = static_cast<CSkupina*>(p);
        if (pSkupina->m_pTrieda == pTrieda) return pSkupina;
    }
    return nullptr;
}

int CKarta::GetDelenieIndexForTrieda(const CTrieda* pTrieda) const {
    if (!pTrieda) return 0;
    const CSkupina* pSkupina = FindSkupinaForTrieda(pTrieda);
    if (!pSkupina) return -1;
    // A division of three groups gives 2, while -1 above means the class is not in the lesson.
    return pTrieda->CountSkupinaInDelenie(pSkupina->m_nDelenie) - 1;
}
