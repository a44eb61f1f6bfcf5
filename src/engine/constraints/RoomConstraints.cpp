#include "engine/constraints/RoomConstraints.h"

#include <algorithm>
#include <cmath>

#include "core/Importance.h"
#include "engine/constraints/CChybaItem.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerFilter.h"
#include "engine/expressions/CSIntegerMinMax.h"
#include "engine/expressions/CSIntegerSum.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/CParameterKartaUcebna.h"
#include "engine/model/CUcebnaHelper.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/Translate.h"
#include "records/CUcebna.h"

IMPLEMENT_DYNAMIC(CPodmKartaUcebnaKapacita, CPodmienka)
IMPLEMENT_DYNAMIC(CPodmKartaUcebnaPriorita, CPodmienka)

namespace {

/// The draft-mode group of the capacity rule ("Classroom capacity").
constexpr int kUcebnaKeyCapacity = 2048;

/// A year-level constant kept where the value node is 1 or more.
CSInteger* RoomKapacitaTerm(CSIEkvivalenciaPool* pPool, int nCapacity, CSInteger* pChosen, CFastObList* pOwner) {
    auto* pConstant = new CSIntegerConstantY(pPool, nCapacity, pOwner);
    return new CSIntegerFilterY(pConstant, pChosen, 0, pOwner);
}

/// The check of the students beyond the sum, counted only while every slot has a room of
/// known capacity.
CCheck* RoomKapacitaCheck(CPodmienka* pPodmienka, CSIEkvivalenciaPool* pPool, CSInteger* pStudents,
                          const CFastObList& capacities, CSInteger* pUnknowns) {
    CSInteger* pSum = CreateSumNode(pPool, STypY, capacities, &pPodmienka->m_lstNodes);
    auto* pOver = new CSIntegerThresholdY(pStudents, pSum, 0, &pPodmienka->m_lstNodes);
    auto* pCounted = new CSIntegerFilter(pOver, pUnknowns, true, &pPodmienka->m_lstNodes);
    CCheck* pCheck = CreateNodeCheck(pPodmienka, pCounted, 0);
    pCheck->m_nMaxRelaxation = 50;
    return pCheck;
}

/// The node keeps its values whatever the search does: a constant, or a node over constants
/// only (a sum without sources among them).
bool NodeNeverChanges(const CSInteger* pNode, int nDepth = 0) {
    if (pNode->m_bConst) return true;
    if (nDepth >= 4) return false;
    CFastObList sources;
    pNode->GetSources(sources);
    for (CObject* p : sources) {
        const auto* pSource = DynamicDowncast<CSInteger>(p);
        if (!pSource || !NodeNeverChanges(pSource, nDepth + 1)) return false;
    }
    return true;
}

/// The capacity rule of the card could be broken: its lesson's students may grow (a student's
/// choice of a section counts in them), or a room of known capacity is smaller than they are, or the slots'
/// largest rooms together hold fewer (the rule's draft key). A rule that can never be broken
/// is not made: on a large school whose rooms all hold every lesson its nodes were an eighth of
/// the model (Morocco: 1380 cards, 5 MiB) for checks that always held.
bool CapacityRuleCanBreak(const CKartaHelper& karta) {
    // The students' choices (CZiakSeminarPredmetHelper) are linked into the lessons' students
    // after this rule is made.
    if (!karta.m_pGenerator->GetHelpers(HelperKindZiakSeminarPredmet).IsEmpty()) return true;
    const CSInteger* pStudents = karta.m_pHodinaHelper->m_pStudentTotal;
    if (!pStudents || !NodeNeverChanges(pStudents)) return true;
    const int nStudents = pStudents->GetMaxValue();
    int nTotal = 0;
    bool bUnknown = false;
    for (int i = 0; i < karta.m_nRoomSlotCount; ++i) {
        const CKartaHelperPotrebnaUcebna* pSlot = karta.GetRoomSlot(i);
        if (!pSlot || !pSlot->m_pParameter || !pSlot->m_pPotrebna) continue;
        const CFastObList& rooms = pSlot->m_pPotrebna->m_UcebnaHelpers;
        int nLargest = 0;
        for (int j = 0; j < rooms.GetCount() && j < pSlot->m_pParameter->GetValueCount(); ++j) {
            const int nCapacity = static_cast<const CUcebnaHelper*>(rooms.GetAt(j))->m_pUcebna->m_nCapacity;
            if (nCapacity < 0) {
                bUnknown = true;
                continue;
            }
            if (nCapacity < nStudents) return true;
            nLargest = std::max(nLargest, nCapacity);
        }
        nTotal += nLargest;
    }
    return nTotal < nStudents && !bUnknown;
}

}  // namespace

// --- capacity ----------------------------------------------------------------------------------

CPodmKartaUcebnaKapacita::CPodmKartaUcebnaKapacita(CKartaHelper* pKarta) : CPodmienka(pKarta), m_pKarta(pKarta) {
    m_sName = "CPodmKartaUcebnaKapacita";
    SetUINameId("#3491");
    CAlgoritmus* pAlgoritmus = pKarta->m_pGenerator;
    CSIEkvivalenciaPool* pPool = pAlgoritmus->GetEkvivalenciaPool();
    const int nTolerance = pAlgoritmus->GetRok()->m_nKapacitaTolerancia;
    const float fFactor = static_cast<float>(nTolerance) / 100.0f + 1.0f;

    CFastObList unknowns, capacities, tolerant;
    bool bUnknown = false;
    int nTotal = 0;
    for (int i = 0; i < pKarta->m_nRoomSlotCount; ++i) {
        CKartaHelperPotrebnaUcebna* pSlot = pKarta->GetRoomSlot(i);
        if (!pSlot || !pSlot->m_pParameter || !pSlot->m_pPotrebna) continue;
        CParameterKartaUcebna* pParameter = pSlot->m_pParameter;
        unknowns.Add(pParameter->GetUnassignedNode());
        int nLargest = 0;
        const CFastObList& rooms = pSlot->m_pPotrebna->m_UcebnaHelpers;
        for (int j = 0; j < rooms.GetCount() && j < pParameter->GetValueCount(); ++j) {
            CSInteger* pChosen = pParameter->GetValueNode(j);
            const int nCapacity = static_cast<CUcebnaHelper*>(rooms.GetAt(j))->m_pUcebna->m_nCapacity;
            if (nCapacity < 0) {
                unknowns.Add(pChosen);
                bUnknown = true;
                continue;
            }
            capacities.Add(RoomKapacitaTerm(pPool, nCapacity, pChosen, &m_lstNodes));
            if (nTolerance >= 0) {
                const int nTolerant = static_cast<int>(std::ceil(static_cast<float>(nCapacity) * fFactor));
                tolerant.Add(RoomKapacitaTerm(pPool, nTolerant, pChosen, &m_lstNodes));
            }
            nLargest = std::max(nLargest, nCapacity);
        }
        nTotal += nLargest;
    }
    m_pStudents = pKarta->m_pHodinaHelper->m_pStudentTotal;
    if (nTotal < m_pStudents->GetMaxValue() && !bUnknown) AddZlavaKey(ProblemKindCapacity);
    if (capacities.IsEmpty()) return;
    CSInteger* pUnknowns = CreateMaxNode(pPool, STypY, unknowns, &m_lstNodes);
    CCheck* pPlain = RoomKapacitaCheck(this, pPool, m_pStudents, capacities, pUnknowns);
    pPlain->SetImportance(ImportanceNormal);
    CCheck* pTolerant = nTolerance >= 0 ? RoomKapacitaCheck(this, pPool, m_pStudents, tolerant, pUnknowns) : nullptr;
    // A draft that holds the capacity group strictly makes the rule binding: the tolerant
    // check when the year allows a tolerance (the plain one stays a wish), else the plain one.
    if (!pAlgoritmus->IsZlavaSoft(kUcebnaKeyCapacity, true)) (pTolerant ? pTolerant : pPlain)->SetImportance(ImportanceStrict);
}

void CPodmKartaUcebnaKapacita::ReportErrors(CChybaItem& item) {
    const int nStudents = m_pStudents ? m_pStudents->GetMaxValue() : 0;
    item.AppendMessage(TranslateText("#2604") + ": " + std::to_string(nStudents), 0);
    int nOnlyCapacity = -1;
    for (int i = 0; i < m_pKarta->m_nRoomSlotCount; ++i) {
        CKartaHelperPotrebnaUcebna* pSlot = m_pKarta->GetRoomSlot(i);
        CUcebnaHelper* pRoom = pSlot ? pSlot->GetRoom() : nullptr;
        if (!pRoom) continue;
        item.AddRowForObject(pRoom);
        const int nCapacity = pRoom->m_pUcebna->m_nCapacity;
        nOnlyCapacity = nCapacity;
        item.AppendMessage(
            TranslateText("#3492") + ": " + (nCapacity < 0 ? std::string("*") : std::to_string(nCapacity)), 0);
    }
    item.AddRowForObject(m_pKarta);
    const bool bViolated = !m_lstChecks.IsEmpty() && !static_cast<CCheck*>(m_lstChecks.GetAt(0))->IsSatisfied();
    if (m_pKarta->m_nRoomSlotCount == 1 && bViolated)
        item.m_TextAppend = std::to_string(nStudents) + ">" + std::to_string(nOnlyCapacity);
}

// --- priority --------------------------------------------------------------------------------

CPodmKartaUcebnaPriorita::CPodmKartaUcebnaPriorita(CKartaHelper* pKarta) : CPodmienka(pKarta), m_pKarta(pKarta) {
    m_sName = "CPodmKartaUcebnaPriorita";
    SetUINameId("#4367");
    for (int i = 0; i < pKarta->m_nRoomSlotCount; ++i) {
        CKartaHelperPotrebnaUcebna* pSlot = pKarta->GetRoomSlot(i);
        if (!pSlot || !pSlot->m_pPotrebna || !pSlot->m_pPotrebna->m_bPrioritaRozne) continue;
        CSInteger* pLevel = pSlot->GetParameterToIntNode();
        if (pSlot->m_pPotrebna->m_bNadMaximum) {
            CCheck* pStrict = CreateNodeCheck(this, pLevel, pSlot->m_pPotrebna->m_nMaxPrioritaBezZlavy);
            pStrict->m_nMaxRelaxation = 10;
            pStrict->SetImportance(ImportanceLow);
            m_lstStrict.Add(pStrict);
        }
        CCheck* pOptimize = CreateNodeCheck(this, pLevel, 0);
        pOptimize->m_nMaxRelaxation = 10;
        pOptimize->SetImportance(ImportanceOptimize);
        m_lstOptimize.Add(pOptimize);
    }
}

void CPodmKartaUcebnaPriorita::ReportErrors(CChybaItem& item) {
    for (int i = 0; i < m_pKarta->m_nRoomSlotCount; ++i) {
        CKartaHelperPotrebnaUcebna* pSlot = m_pKarta->GetRoomSlot(i);
        if (CUcebnaHelper* pRoom = pSlot ? pSlot->GetRoom() : nullptr) item.AddRowForObject(pRoom);
    }
    CFastObList cards;
    if (!IsSatisfied()) cards.Add(m_pKarta->m_pKarta);
    item.AddRowForObject(m_pKarta, nullptr, &cards);
}

void AddKartaUcebnaConstraints(CKartaHelper* pKarta) {
    if (pKarta->m_nRoomSlotCount <= 0) return;
    if (!pKarta->m_pGenerator->IsZlavaOff(kUcebnaKeyCapacity) && CapacityRuleCanBreak(*pKarta))
        new CPodmKartaUcebnaKapacita(pKarta);
    bool bLevels = false;
    for (int i = 0; i < pKarta->m_nRoomSlotCount; ++i) {
        const CKartaHelperPotrebnaUcebna* pSlot = pKarta->GetRoomSlot(i);
        if (pSlot && pSlot->m_pPotrebna && (pSlot->m_pPotrebna->m_bPrioritaRozne || pSlot->m_pPotrebna->m_bNadMaximum))
            bLevels = true;
    }
    if (bLevels) new CPodmKartaUcebnaPriorita(pKarta);
}
