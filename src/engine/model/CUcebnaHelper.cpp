/*
 * Represents one room in the generator: it tracks cards entering and leaving, and supplies
 * position nodes for sets of the room's lessons. The constructor registers the helper and creates
 * the occupancy node, which later serves as the aggregate for the full lesson set. Smaller sets
 * get nodes of their own, and locked positions are gathered from the cards' current placements.
 */
#include "engine/model/CUcebnaHelper.h"

#include <algorithm>

#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerPosition.h"
#include "engine/expressions/CSIntegerSum.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CBudovaHelper.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/CParameterKartaPozicia.h"
#include "engine/model/CParameterKartaUcebna.h"
#include "lessons/CHodina.h"
#include "records/CBudova.h"
#include "records/CUcebna.h"

IMPLEMENT_DYNAMIC(CUcebnaHelper, CUcebnaHelperBase)

CUcebnaHelper::CUcebnaHelper(CAlgoritmus* pAlgoritmus, CUcebna* pUcebna)
    : CUcebnaHelperBase(pAlgoritmus), m_pGenerator(pAlgoritmus), m_pUcebna(pUcebna),
      m_nCapacity(std::max(pUcebna->m_nMaxCardsPerPosition, 1)) {
    m_pObject = pUcebna;
    pAlgoritmus->SetHelperFor(pUcebna, this);
    m_sName = "Ucebna: " + pUcebna->GetShortName();
    m_pBudovaHelper = pAlgoritmus->GetHelperAs<CBudovaHelper>(pUcebna->m_pBudova);
    const CFastDObList& budovy = pAlgoritmus->GetHelpers(HelperKindBudova);
    // If the room's own m_pBudova has no helper, the first registered one stands in, so the
    // pointer is null only when none exist.
    if (!m_pBudovaHelper && !budovy.IsEmpty()) m_pBudovaHelper = static_cast<CBudovaHelper*>(budovy.GetAt(0));
    m_pBudova = m_pBudovaHelper;
    pAlgoritmus->AddHelper(HelperKindUcebna, this);
    // The occupancy node registers itself as the room's first position node.
    m_pOccupancy = new CSIntegerUcebnaPos2(this, &m_OwnedObjects);
}

void CUcebnaHelper::AddRoomPositionNode(CScriptObject* pNode) { RegisterNode(pNode); }

// Events other than placed and removed are ignored.
void CUcebnaHelper::NotifyCard(CKartaHelper* pKarta, int nEvent) {
    if (nEvent == ScriptEventPlaced)
        CardEntered(pKarta);
    else if (nEvent == ScriptEventRemoved)
        CardLeft(pKarta);
}

std::string CUcebnaHelper::GetDebugName() const {
    return "UcebnaHelper: " + m_pUcebna->GetName() + "\r\n" + "m_Hodiny: " + std::to_string(m_Hodiny.GetCount()) + "\r\n";
}

bool CUcebnaHelper::IsLessonCertain(CHodina*) { return false; }

void CUcebnaHelper::CreateAggregate(CPlocha& plocha, int nKind) {
    if (nKind == PAK_POS) {
        // The full lesson set reuses the occupancy node; any other set gets a new node created
        // with the area's m_Nodes as its owner list.
        if (&plocha == GetOwnPlocha() || IsSameHelperLessonSet(plocha.m_Hodiny, m_Hodiny)) {
            plocha.SetAggregate(nKind, m_pOccupancy);
            return;
        }
        plocha.SetAggregate(nKind, new CSIntegerHodinyUcebnaPos(this, plocha.m_Hodiny, &plocha.m_Nodes));
        return;
    }
    if (nKind != PAK_LOCKEDPOS) return;
    CSIEkvivalenciaPool* pPool = m_pGenerator->GetEkvivalenciaPool();
    // The node starts at 0 and is filled once from the placements as they stand now; a lesson set
    // without locked cards keeps it at 0.
    auto* pNode = new CSIntegerConstantH(pPool, 0, &plocha.m_Nodes);
    for (CObject* p : plocha.m_Hodiny) {
        auto* pHodina = m_pGenerator->GetHelperAs<CHodinaHelper>(p);
        if (!pHodina) continue;
        CSInteger* pLocked = pHodina->GetAggregate(PAK_LOCKEDPOS);
        // Lessons whose locked aggregate can't rise above 0 are skipped before their cards are
        // examined.
        if (!pLocked || pLocked->GetMaxValue() <= 0) continue;
        for (CObject* q : pHodina->m_Karty) {
            auto* pKarta = static_cast<CKartaHelper*>(q);
            // A card counts only if its position carries the document lock and is actually set; a
            // negative value means no position.
            if (!pKarta->m_pPozicia->m_aLock[ParameterLockDocument] || pKarta->m_pPozicia->GetValue() < 0) continue;
            for (int i = 0; i < pKarta->m_nRoomSlotCount; ++i) {
                CKartaHelperPotrebnaUcebna* pSlot = pKarta->GetRoomSlot(i);
                // The room choice must be locked too, and to this room. Each matching slot is
                // added separately, so a card with two such slots contributes twice.
                if (pSlot->GetRoom() != this || !pSlot->m_pParameter->IsLocked()) continue;
                if (pHodina->m_pPositionPartition) pNode->JoinEkvivalencia(pHodina->m_pPositionPartition);
                AddOverPlacement(*pNode, pKarta->GetPlacement(), 0, 1);
            }
        }
    }
    plocha.SetAggregate(nKind, pNode);
}
