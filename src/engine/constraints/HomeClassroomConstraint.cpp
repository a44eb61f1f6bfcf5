/*
 * Makes a lesson's cards prefer the home rooms of its first class by charging for the other room
 * choices. AddHomeClassroomConstraint gets the rooms from HomeClassroomsOfLesson, keeps those that
 * the first room slot offers and creates the constraint only when other rooms remain. The
 * constructor then gathers the room choices outside the home rooms into one sum, watched against
 * 0.
 */
#include "engine/constraints/HomeClassroomConstraint.h"

#include "core/Importance.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CSIntegerSum.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/CParameterKartaUcebna.h"
#include "engine/model/CUcebnaHelper.h"
#include "lessons/CHodina.h"
#include "platform/CObList.h"
#include "platform/Translate.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"

IMPLEMENT_DYNAMIC(CPodmKmenovaUcebna, CPodmienka)

CPodmKmenovaUcebna::CPodmKmenovaUcebna(CHodinaHelper* pHodina, const CFastObList& homeRooms)
    : CPodmienka(pHodina), m_pHodina(pHodina) {
    m_sName = "CPodmKmenovaUcebna";
    SetUINameId("#1067");
    m_pNastavObject = pHodina->m_pHodina;
    m_sNastav = "hodina";
    CHodinaHelperPotrebnaUcebna* pSlot = pHodina->GetRoomSlot(0);
    if (!pSlot) return;
    CFastObList elsewhere;
    for (CObject* p : pHodina->m_Karty) {
        CKartaHelperPotrebnaUcebna* pCardSlot = static_cast<CKartaHelper*>(p)->GetRoomSlot(0);
        CParameterKartaUcebna* pParameter = pCardSlot ? pCardSlot->m_pParameter : nullptr;
        // A card without a room parameter has no choice to charge for, so it adds nothing to the
        // sum.
        if (!pParameter) continue;
        for (CObject* q : pSlot->m_UcebnaHelpers) {
            if (homeRooms.Contains(static_cast<CUcebnaHelper*>(q)->m_pUcebna)) continue;
            // The index is looked up in this card's own room list, and a room without a value node
            // is skipped.
            if (CSInteger* pNode = pParameter->GetValueNode(pParameter->m_Ucebne.Find(q))) elsewhere.Add(pNode);
        }
    }
    if (elsewhere.IsEmpty()) return;
    auto* pCheck = new CCheck(this);
    pCheck->AddPlocha(pHodina->GetOwnPlocha());
    pCheck->WatchNode(CreateSumBoolNode(pHodina->m_pGenerator->GetEkvivalenciaPool(), STypY, elsewhere, &m_lstNodes), 0);
    // The bound is the number of nodes summed: 3 cards with 2 other rooms each give 6.
    pCheck->m_nMaxRelaxation = elsewhere.GetCount();
    pCheck->SetImportance(ImportanceOptimize);
}

CFastObList HomeClassroomsOfLesson(const CHodina& hodina) {
    CFastObList out;
    CObList triedy;
    hodina.CollectTrieda(triedy, true);
    if (triedy.IsEmpty()) return out;
    const auto* pTrieda = static_cast<const CTrieda*>(triedy.GetHead());
    if (pTrieda->m_nLegacyValue != 1) return out;
    for (CObject* p : pTrieda->m_lstUcebne)
        if (p) out.AddUnique(p);
    return out;
}

void AddHomeClassroomConstraint(CHodinaHelper* pHodina) {
    CHodinaHelperPotrebnaUcebna* pSlot = pHodina->m_nRoomSlotCount > 0 ? pHodina->GetRoomSlot(0) : nullptr;
    if (!pSlot) return;
    // Only the home rooms the slot offers count: a preference for a room the lesson cannot
    // take would only add the same cost to every choice.
    CFastObList homeRooms;
    for (CObject* p : HomeClassroomsOfLesson(*pHodina->m_pHodina))
        for (CObject* q : pSlot->m_UcebnaHelpers)
            if (static_cast<CUcebnaHelper*>(q)->m_pUcebna == p) homeRooms.AddUnique(p);
    // Equal counts mean that the slot offers home rooms only: 2 of 5 rooms builds the constraint,
    // 2 of 2 does not.
    if (!homeRooms.IsEmpty() && homeRooms.GetCount() < pSlot->m_UcebnaHelpers.GetCount())
        new CPodmKmenovaUcebna(pHodina, homeRooms);
}
