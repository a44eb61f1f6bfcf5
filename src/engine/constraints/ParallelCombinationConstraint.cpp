/*
 * Spreads the lessons of a relation's classes and subjects over a limited number of combinations
 * and caps the periods each combination uses a week. BuildParallelCombinations first constructs a
 * CPodmOman for each relation of this type and only then calls Build on them, because Build
 * compares the classes and subjects that the other constructors collected. Build settles the
 * numbers A, B and P, creates one parameter per lesson, whose value i stands for combination i,
 * and puts checks on the value nodes. IsSatisfied and ReportErrors work from those checks.
 */
#include "engine/constraints/ParallelCombinationConstraint.h"

#include <algorithm>
#include <string>

#include "engine/constraints/CChybaItem.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CHelper.h"
#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerFilter.h"
#include "engine/expressions/CSIntegerLogic.h"
#include "engine/expressions/CSIntegerMinMax.h"
#include "engine/expressions/CSIntegerSum.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CParameter.h"
#include "engine/model/CRokHelper.h"
#include "engine/model/CTriedaHelper.h"
#include "engine/model/CUcebnaHelper.h"
#include "lessons/CHodina.h"
#include "lessons/CVztah.h"
#include "model/CRok.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"

IMPLEMENT_DYNAMIC(CPodmOman, CPodmienka)

namespace {

constexpr int kOmanKeyRelations = 32;

// An empty list on either side gives false, so a relation without subjects is related to no other.
bool OmanSharesAny(const CFastObList& a, const CFastObList& b) {
    for (CObject* p : a)
        if (b.Find(p) >= 0) return true;
    return false;
}

/// The largest weekly periods of one lesson of the area.
/// An aggregate of one lesson (its lesson helper's); null without it.
CSInteger* OmanLessonAggregate(CAlgoritmus* pAlg, CObject* pHodina, int nKind) {
    CMiniHelper* pHelper = pAlg->GetHelperFor(pHodina);
    return pHelper ? pHelper->GetAggregate(nKind) : nullptr;
}

// Prefers the maximum of the helper's weekly aggregate and falls back on the lesson's own data: a
// count of 3 with 2 periods per card gives 6, and a negative count is taken as 0.
int OmanLessonWeekMax(CAlgoritmus* pAlg, CObject* pHodina) {
    if (CSInteger* pNode = OmanLessonAggregate(pAlg, pHodina, PAK_TYZDEN_HODIN)) return pNode->GetMaxValue();
    const auto* pLesson = static_cast<CHodina*>(pHodina);
    return std::max(pLesson->m_nCount, 0) * pLesson->GetPeriodsPerCard();
}

}  // namespace

// Both divisions round up through (x - 1) / y + 1, which needs x of at least 1. For A = 10 and H =
// 3 without a given B, B = 9 / 3 + 1 = 4 and P = 9 / 4 + 1 = 3. With B given as 2, H plays no part
// and P = 9 / 2 + 1 = 5.
void ComputeOmanCombinations(int nA, int nB, int nH, int& nOutB, int& nOutP) {
    nA = std::max(nA, 1);
    nH = std::max(nH, 1);
    nOutB = nB > 0 ? nB : (nA - 1) / nH + 1;
    nOutP = (nA - 1) / nOutB + 1;
}

CPodmOman::CPodmOman(CMiniHelper* pRoot, CVztah* pVztah) : CPodmienka(pRoot), m_pVztah(pVztah) {
    m_sName = "CPodmOman";
    SetUINameId("#3504");
    m_sNastav = "vztah";
    m_pNastavObject = pVztah;
    m_bDetailedReport = false;
    if (pVztah->m_bVsetkyTriedy) {
        for (CObject* p : GetAlgoritmus()->GetRok()->m_lstTriedy) m_lstTriedy.Add(p);
    } else {
        m_lstTriedy.AppendCObList(pVztah->m_lstTriedy);
    }
    m_lstPredmety.AppendCObList(pVztah->m_lstPredmety);
    // Here 0 stands for not given, and negative input is treated the same way. Build then derives
    // A from the targets of the classes and B from A and the longest lesson.
    m_nA = std::max(pVztah->m_nOmanParam1, 0);
    m_nB = std::max(pVztah->m_nOmanParam2, 0);
}

CPodmOman::~CPodmOman() = default;

CPseudoParameter* CPodmOman::FindParameter(CObject* pHodina) const {
    // One index serves both lists, so Build has to add exactly one parameter per lesson in the
    // order of m_pPlocha->m_Hodiny. The result is null for a lesson outside the area and for any
    // lesson before the parameters exist.
    const int i = m_pPlocha ? m_pPlocha->m_Hodiny.Find(pHodina) : -1;
    return i >= 0 && i < m_lstParametre.GetCount() ? static_cast<CPseudoParameter*>(m_lstParametre.GetAt(i)) : nullptr;
}

void CPodmOman::Build(const std::vector<CPodmOman*>& pass) {
    CAlgoritmus* pAlg = GetAlgoritmus();
    CRokHelper* pRoot = pAlg->GetRootHelper();
    // Related and other subjects.
    CFastObList related;
    for (CPodmOman* pOther : pass) {
        if (pOther == this || !OmanSharesAny(pOther->m_lstPredmety, m_lstPredmety) ||
            !OmanSharesAny(pOther->m_lstTriedy, m_lstTriedy))
            continue;
        // All subjects of a related relation are taken, not just the shared ones. With subjects 1
        // and 2 here and 2 and 3 there, subject 3 is kept out of the other subjects below.
        related.AppendUnique(pOther->m_lstPredmety);
    }
    CFastObList others;
    for (CObject* p : pAlg->GetRok()->m_lstPredmety)
        if (m_lstPredmety.Find(p) < 0 && related.Find(p) < 0) others.Add(p);
    CFastObList all;
    for (CHodina* pHodina : pAlg->GetRok()->m_lstHodiny) all.Add(pHodina);
    CPlocha* pRootArea = pRoot->FindOrCreatePlocha(all);
    m_pPlocha = pRootArea->FilterPlochaByObjects(&m_lstTriedy, nullptr, &m_lstPredmety, nullptr, 0);
    // Same classes, but a subject list that excludes the relation's own and related subjects; the
    // combined check below sets this area against the relation's lessons.
    CPlocha* pOtherArea = pRootArea->FilterPlochaByObjects(&m_lstTriedy, nullptr, &others, nullptr, 0);
    CFastObList teachers;
    for (CObject* p : m_pPlocha->m_Hodiny)
        for (CObject* t : static_cast<CHodina*>(p)->m_lstUcitelia)
            if (teachers.Find(t) < 0) teachers.Add(t);
    // Without a given A, the largest weekly target of a class over the relation's lessons is used,
    // and at least 1: targets of 4 and 6 give 6.
    if (m_nA == 0) {
        m_nA = 1;
        for (CObject* p : m_lstTriedy) {
            auto* pTrieda = pAlg->GetHelperAs<CTriedaHelper>(p);
            if (!pTrieda) continue;
            CFastObList lessons;
            for (CObject* h : pTrieda->m_Hodiny)
                if (m_pPlocha->m_Hodiny.Find(h) >= 0) lessons.Add(h);
            if (lessons.IsEmpty()) continue;
            if (CSInteger* pTarget =
                    pTrieda->FindOrCreatePlocha(lessons)->GetAggregate(PAK_TYZDEN_TARGETSUMBOOL_HEURISTIKA))
                m_nA = std::max(m_nA, pTarget->GetMaxValue());
        }
    }
    int nH = 1;
    for (CObject* p : m_pPlocha->m_Hodiny) nH = std::max(nH, OmanLessonWeekMax(pAlg, p));
    // The inputs are passed by value, so m_nB can be input and output at once. It comes back as at
    // least 1.
    ComputeOmanCombinations(m_nA, m_nB, nH, m_nB, m_nP);
    CFastObList small;
    for (CObject* p : m_pPlocha->m_Hodiny) {
        // A lesson with more than P periods does not fit into one combination. Even the lesson
        // that determined H can end up here: A = 4 and H = 3 give B = 2 and P = 2, so a lesson of
        // 3 periods is big.
        if (OmanLessonWeekMax(pAlg, p) > m_nP)
            m_lstBigLessons.Add(p);
        else
            small.Add(p);
    }
    // Big lessons are left out of the two area checks that follow, though they still get a
    // parameter.
    CPlocha* pY = m_lstBigLessons.IsEmpty() ? m_pPlocha : m_pPlocha->GetSubPlocha(small);
    m_pPositionsCheck = CreateCheckForNode(this, CheckTypeMaxPeriodsPerWeek, pY, m_nA);
    CFastObList pair;
    pair.Add(pY);
    pair.Add(pOtherArea);
    // At most one of the two sets may occupy a period, which keeps the relation's small lessons
    // apart in time from the classes' other lessons.
    m_pCombinedCheck = CreateCheck(this, CheckTypeMaxSetsAtPeriod, pair, 1);
    if (m_nB >= 1) {
        // One variable per lesson: its combination.
        for (CObject* p : m_pPlocha->m_Hodiny) {
            // A lesson without a helper hangs its parameter on the root, so the parameter list
            // stays aligned with the lessons.
            CMiniHelper* pLessonHelper = pAlg->GetHelperFor(p);
            auto* pParam = new CPseudoParameter(pLessonHelper ? pLessonHelper : pRoot, m_nB, 0);
            pParam->m_pOwnObject = m_pVztah;
            pParam->m_lstObjects.RemoveAll();
            pParam->m_lstObjects.Append(m_lstTriedy);
            pParam->m_lstObjects.AppendUnique(m_lstPredmety);
            pParam->m_lstObjects.AppendUnique(teachers);
            pParam->m_lstObjects.Add(p);
            m_lstParametre.Add(pParam);
        }
        // Per combination the periods it uses a week, at most P; one combination per period.
        CFastObList periodNodes;
        for (int i = 0; i < m_nB; ++i) {
            auto* pAt = new CSIntegerSumBoolH(&m_lstNodes);
            for (CObject* p : small) {
                CSInteger* pPos = OmanLessonAggregate(pAlg, p, PAK_POS);
                CPseudoParameter* pParam = FindParameter(p);
                if (!pPos || !pParam) continue;
                // The lesson counts at a period only if it is placed there and its parameter takes
                // the value i. Big lessons are not in this loop and use up none of the P periods.
                pAt->BindAndAddSource(new CSIntegerFilter(pPos, pParam->GetValueNode(i), false, &m_lstNodes));
            }
            auto* pWeek = new CSIntegerSumBoolW(&m_lstNodes);
            pWeek->BindAndAddSource(pAt);
            CCheck* pCheck = CreateNodeCheck(this, pWeek, m_nP);
            pCheck->m_sName = "maxPoziciiSliz";
            periodNodes.Add(pAt);
        }
        // The sources are the counts per combination, so the limit of 1 applies to combinations
        // and not to single lessons running in parallel.
        auto* pRunning = new CSIntegerSumBoolH(&m_lstNodes);
        for (CObject* p : periodNodes) pRunning->BindAndAddSource(static_cast<CSInteger*>(p));
        CreateNodeCheck(this, pRunning, 1);
        // A teacher's lessons, and a student's, are in different combinations.
        for (CObject* t : teachers) {
            auto* pTeacher = pAlg->GetHelperAs<CHelper>(t);
            if (!pTeacher) continue;
            AddDifferentCombinations(
                pTeacher->GetOwnPlocha()->FilterPlochaByObjects(&m_lstTriedy, nullptr, &m_lstPredmety, nullptr, 0), 1);
        }
        for (CObject* c : m_lstTriedy) {
            auto* pTrieda = pAlg->GetHelperAs<CTriedaHelper>(c);
            if (!pTrieda) continue;
            // The filter has no class list here. Lessons that fall outside m_pPlocha have no
            // parameter and are skipped in AddDifferentCombinations.
            for (CObject* z : pTrieda->m_Ziaci)
                AddDifferentCombinations(static_cast<CMiniHelper*>(z)->GetOwnPlocha()->FilterPlochaByObjects(
                                             nullptr, nullptr, &m_lstPredmety, nullptr, 0),
                                         1);
        }
        // Areas of the school that allow a few cards at one position: so many lessons at most
        // in one combination.
        for (CObject* a : pRoot->m_Plochy) {
            auto* pArea = static_cast<CPlocha*>(a);
            CFastObList shared;
            for (CObject* h : pArea->m_Hodiny)
                if (m_pPlocha->m_Hodiny.Find(h) >= 0) shared.Add(h);
            // A lone lesson cannot collide with another, so such an area adds no limit.
            if (shared.GetCount() < 2) continue;
            for (CObject* c : pArea->m_SimpleChecks) {
                auto* pLimit = static_cast<CCheck*>(c);
                if (pLimit->m_nTyp == CheckTypeMaxCardsAtPosition)
                    AddPosMaxCards(m_pPlocha->GetSubPlocha(shared), pLimit);
            }
        }
        // Like the steps before it, this reads the parameters through FindParameter and has to
        // follow their creation.
        AddRoomCombinations();
        for (CObject* p : m_lstParametre) CreateParameterCheck(this, static_cast<CPseudoParameter*>(p));
    }
    PrepareChecks(kOmanKeyRelations);
}

// Counts for each combination how many lessons of the area choose it and limits the largest count.
// Lessons choosing 0, 0 and 1 give the counts 2 and 1; the maximum 2 breaks an allowed value of 1
// but satisfies 2.
void CPodmOman::AddDifferentCombinations(CPlocha* pArea, int nAllowed) {
    if (!pArea || pArea->m_Hodiny.IsEmpty()) return;
    CSIEkvivalenciaPool* pPool = GetAlgoritmus()->GetEkvivalenciaPool();
    CFastObList counts;
    for (int i = 0; i < m_nB; ++i) {
        CFastObList values;
        for (CObject* p : pArea->m_Hodiny) {
            CPseudoParameter* pParam = FindParameter(p);
            if (!pParam) continue;
            CSInteger* pValue = pParam->GetValueNode(i);
            auto* pHodina = static_cast<CHodina*>(p);
            // A lesson that is not certain for the area's helper counts only if it chooses
            // combination i and its aggregate 98 holds as well. Without that aggregate it counts
            // like a certain one.
            if (!pArea->m_pHelper->IsLessonCertain(pHodina)) {
                if (CSInteger* pChosen = pArea->m_pHelper->GetLessonAggregate(pHodina, 98))
                    pValue = new CSIntegerOperator(pValue, false, pChosen, false, true, &m_lstNodes);
            }
            values.Add(pValue);
        }
        // A single value makes no pair to keep apart, so it produces no count. If no combination
        // has a count, no check is created.
        if (values.GetCount() > 1) {
            auto* pCount = new CSIntegerSumBoolY(&m_lstNodes);
            for (CObject* v : values) pCount->BindAndAddSource(static_cast<CSInteger*>(v));
            counts.Add(pCount);
        }
    }
    if (counts.IsEmpty()) return;
    CCheck* pCheck = CreateNodeCheck(this, CreateMaxNode(pPool, STypY, counts, &m_lstNodes), nAllowed);
    pCheck->m_sName = "MakeCheckNieRovnakyPseudoParameter";
}

void CPodmOman::AddRoomCombinations() {
    CAlgoritmus* pAlg = GetAlgoritmus();
    auto firstSlot = [pAlg](CObject* pHodina) -> CHodinaHelperPotrebnaUcebna* {
        auto* pHelper = pAlg->GetHelperAs<CHodinaHelper>(pHodina);
        return pHelper && pHelper->m_nRoomSlotCount > 0 ? pHelper->m_aRoomSlots[0] : nullptr;
    };
    // A room that seats several cards at once lets combinations share it: no room step then.
    for (CObject* p : m_pPlocha->m_Hodiny) {
        // All room slots of a lesson are tested here, while the search below compares first slots
        // only.
        auto* pHelper = pAlg->GetHelperAs<CHodinaHelper>(p);
        for (int k = 0; pHelper && k < pHelper->m_nRoomSlotCount; ++k)
            for (CObject* r : pHelper->m_aRoomSlots[static_cast<std::size_t>(k)]->m_UcebnaHelpers)
                if (static_cast<CUcebnaHelper*>(r)->m_nCapacity > 1) return;
    }
    CFastObList best;
    int nRooms = 0;
    // Tries the rooms of each lesson as a candidate set and collects the lessons whose rooms all
    // lie within it, as these have to share that set. With room sets {1, 2}, {1}, {2} and {3}, the
    // first candidate collects three lessons for 2 rooms, so at most 2 of the three may choose the
    // same combination.
    for (CObject* k : m_pPlocha->m_Hodiny) {
        CHodinaHelperPotrebnaUcebna* pSlotK = firstSlot(k);
        if (!pSlotK) continue;
        CFastObList within;
        for (CObject* p : m_pPlocha->m_Hodiny) {
            CHodinaHelperPotrebnaUcebna* pSlot = firstSlot(p);
            if (!pSlot) continue;
            bool bInside = true;
            for (CObject* r : pSlot->m_UcebnaHelpers) bInside = bInside && pSlotK->m_UcebnaHelpers.Find(r) >= 0;
            if (bInside) within.Add(p);
        }
        // Only a larger group replaces the best one, so on a tie the earlier candidate and its
        // room count stay.
        if (within.GetCount() > best.GetCount()) {
            best.Assign(within);
            nRooms = pSlotK->m_UcebnaHelpers.GetCount();
        }
    }
    if (!best.IsEmpty()) AddDifferentCombinations(m_pPlocha->GetSubPlocha(best), nRooms);
}

void CPodmOman::AddPosMaxCards(CPlocha* pArea, CCheck* pLimit) {
    CSIEkvivalenciaPool* pPool = GetAlgoritmus()->GetEkvivalenciaPool();
    for (int i = 0; i < m_nB; ++i) {
        CFastObList values;
        for (CObject* p : pArea->m_Hodiny)
            if (CPseudoParameter* pParam = FindParameter(p)) values.Add(pParam->GetValueNode(i));
        // So few lessons cannot exceed the limit even if all choose combination i: with a limit of
        // 2, two lessons need no check and three get one per combination.
        if (values.GetCount() <= pLimit->m_nLimit) continue;
        CCheck* pCheck = CreateNodeCheck(this, CreateSumNode(pPool, STypY, values, &m_lstNodes), pLimit->m_nLimit);
        pCheck->m_sName = "MakeCheckPosMaxCards";
        pCheck->m_nMaxRelaxation = 100;
        // The new check takes over the weight of the check it is derived from; a negative value
        // leaves its own setting alone.
        if (pLimit->m_nImportance >= 0) pCheck->SetImportance(pLimit->m_nImportance);
    }
}

bool CPodmOman::IsSatisfied() {
    for (CObject* p : m_lstChecks) {
        auto* pCheck = static_cast<CCheck*>(p);
        // Parameter checks are passed over, so a lesson without an assigned combination does not
        // by itself make the relation count as violated.
        if (pCheck->m_nTyp == CheckTypeParameter) continue;
        if (!pCheck->IsSatisfied()) return false;
    }
    return true;
}

void CPodmOman::ReportErrors(CChybaItem& item) {
    if (m_pPositionsCheck) item.AppendMessage(m_pPositionsCheck->GetViolationText(), 1);
    if (m_pCombinedCheck && m_pPlocha)
        item.AddRowForObject(m_pPlocha->m_pHelper, &m_pPlocha->m_Hodiny, nullptr, nullptr, false,
                             m_pCombinedCheck->GetOutputNode());
    // After Build this is the number in use, not the one entered: a relation that left it at 0
    // shows the derived value, such as 4 for A = 10 and H = 3.
    if (m_nB >= 0) item.AppendMessage("Max combinations: " + std::to_string(m_nB), 2);
}

void BuildParallelCombinations(CAlgoritmus* pAlgoritmus) {
    if (pAlgoritmus->IsZlavaOff(kOmanKeyRelations)) return;
    std::vector<CPodmOman*> all;
    for (CObject* p : pAlgoritmus->m_lstVztahy) {
        auto* pVztah = static_cast<CVztah*>(p);
        if (pVztah->m_nTyp == VztahOman) all.push_back(new CPodmOman(pAlgoritmus->GetRootHelper(), pVztah));
    }
    // Each call gets the whole list and skips its own entry. Build leaves the class and subject
    // lists unchanged, so the order of the calls does not affect which subjects count as related.
    for (CPodmOman* pOman : all) pOman->Build(all);
}
