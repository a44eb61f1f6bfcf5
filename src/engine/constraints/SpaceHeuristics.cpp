/*
 * Builds checks that compare the space lessons need with the space on offer: the divisions of a
 * class against its positions, the lessons of a room set against its rooms, and one very large
 * lesson against the time its teacher and class leave free. The Add functions pick the helpers
 * that qualify and create a constraint on them. The constructor then wires aggregates of the
 * helpers into a tree of expression nodes, collected in m_lstNodes, and puts a check with a limit
 * on the top node. FoldSeminarConflictStatus stands apart and serves the seminar-conflict
 * heuristic.
 */
#include "engine/constraints/SpaceHeuristics.h"

#include "engine/expressions/CCheck.h"
#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerFilter.h"
#include "engine/expressions/CSIntegerMinMax.h"
#include "engine/expressions/CSIntegerSum.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CDelenieHelper.h"
#include "engine/model/CHodinaDelenieHelper.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CMnozinaUcebniHelper.h"
#include "engine/model/CUcebnaHelper.h"
#include "records/CUcebna.h"
#include "engine/constraints/CChybaItem.h"
#include "engine/expressions/CSIntegerLogic.h"
#include "engine/model/CSkupinaHelper.h"
#include "engine/model/CTriedaHelper.h"
#include "lessons/CHodina.h"
#include "model/CObdobie.h"
#include "platform/Translate.h"

IMPLEMENT_DYNAMIC(CPodmH_TriedaMiestoPreDelenia, CPodmienkaHeuristika)
IMPLEMENT_DYNAMIC(CPodmH_Core, CPodmienkaHeuristika)
IMPLEMENT_DYNAMIC(CPodmH_MnozinaUcebni, CPodmienkaHeuristika)

namespace {

// Keys for the IsZlavaOff and IsZlavaSoft queries: the assignment key can switch the room-set
// heuristic off or soften it, the time-off key can only soften it.
constexpr int kSpaceKeyRoomTimeOff = 4;
constexpr int kSpaceKeyRoomAssignment = 16;

// A missing aggregate reads as 0. For the target this means "not tight"; for the positions it
// means "tight" as soon as there is a target.
int SpaceAggregateMax(CMiniHelper* pHelper, int nKind) {
    CSInteger* pNode = pHelper->GetAggregate(nKind);
    return pNode ? pNode->GetMaxValue() : 0;
}

int SpaceDivisionsWithLessons(CTriedaHelper* pTrieda) {
    int n = 0;
    for (CObject* p : pTrieda->m_Delenia)
        if (!static_cast<CMiniHelper*>(p)->m_Hodiny.IsEmpty()) ++n;
    return n;
}

/// The area of a helper's lessons without one lesson.
CPlocha* SpaceAreaWithout(CMiniHelper* pHelper, CObject* pHodina) {
    // Lessons are compared by pointer, so the caller must pass the lesson itself (m_pHodina) and
    // not its helper, or nothing is left out.
    CFastObList lessons;
    for (CObject* p : pHelper->m_Hodiny)
        if (p != pHodina) lessons.Add(p);
    return pHelper->FindOrCreatePlocha(lessons);
}

}  // namespace

bool IsDivisionSpaceTight(int nPositions, int nTarget) {
    // The target test comes first because it also guards the division. The casts matter: 30
    // positions for a target of 25 give 1.2 and are tight, 31 give 1.24 and are not, while integer
    // division would turn both into 1.
    return nTarget > 0 && static_cast<double>(nPositions) / static_cast<double>(nTarget) <= 1.2;
}

bool NeedsDivisionSpaceHeuristic(CTriedaHelper* pTrieda) {
    // With fewer than two divisions that hold lessons there is nothing to add up, so the
    // aggregates are not read.
    if (pTrieda->m_Hodiny.IsEmpty() || SpaceDivisionsWithLessons(pTrieda) < 2) return false;
    return IsDivisionSpaceTight(SpaceAggregateMax(pTrieda, PAK_TYZDEN_POZICII),
                                SpaceAggregateMax(pTrieda, PAK_TYZDEN_TARGETSUMBOOL_HEURISTIKA));
}

CPodmH_TriedaMiestoPreDelenia::CPodmH_TriedaMiestoPreDelenia(CTriedaHelper* pTrieda)
    : CPodmienkaHeuristika(pTrieda), m_pTrieda(pTrieda) {
    m_sName = "CPodmH_TriedaMiestoPreDelenia";
    SetUINameId("#3505");
    static const int kTargets[] = {PAK_ROK_TARGETSUMBOOL_HEURISTIKA, PAK_TERM_TARGETSUMBOOL_HEURISTIKA,
                                   PAK_TYZDEN_TARGETSUMBOOL_HEURISTIKA};
    static const int kBools[] = {PAK_ROK_SUMBOOL, PAK_TERM_SUMBOOL, PAK_TYZDEN_SUMBOOL};
    static const int kPositions[] = {PAK_ROK_POZICII, PAK_TERM_POZICII, PAK_TYZDEN_POZICII};
    // The level indexes the three parallel arrays above, so their order must match. It is also
    // passed to the sum and maximum nodes, which therefore work at the same level as the
    // aggregates they read.
    const int nLevel = pTrieda->m_bVariableWeeks ? 0 : 2;
    CSIEkvivalenciaPool* pPool = GetAlgoritmus()->GetEkvivalenciaPool();
    auto* pSum = new CSIntegerSum(nLevel, &m_lstNodes);
    pSum->BindPool(pPool);
    for (CObject* p : pTrieda->m_Delenia) {
        auto* pDelenie = static_cast<CMiniHelper*>(p);
        CSInteger* pTarget = pDelenie->GetAggregate(kTargets[nLevel]);
        CSInteger* pBool = pDelenie->GetAggregate(kBools[nLevel]);
        // A division that lacks either aggregate adds nothing to the sum.
        if (!pTarget || !pBool) continue;
        // A division needs the larger of its target and what it occupies now: target 6 with 8
        // occupied counts as 8.
        auto* pMax = new CSIntegerMax(nLevel, &m_lstNodes);
        pMax->BindPool(pPool);
        pMax->AddSource(pTarget);
        pMax->AddSource(pBool);
        pSum->BindAndAddSource(pMax);
    }
    // Supply enters with a minus sign, which is why the check's limit is 0. Divisions needing 12
    // and 10 against 20 positions give 2 and break the rule; against 22 they give 0 and keep it.
    if (CSInteger* pPositions = pTrieda->GetAggregate(kPositions[nLevel])) pSum->AddNegativeSource(pPositions);
    CSInteger* pLocked = pTrieda->GetAggregate(PAK_LOCKEDPOS);
    CSInteger* pCrosses = pTrieda->GetAggregate(PAK_KRIZIKY);
    if (pLocked && pCrosses) pSum->AddNegativeSource(new CSIntegerFilter(pLocked, pCrosses, false, &m_lstNodes));
    CCheck* pCheck = CreateNodeCheck(this, pSum, 0);
    pCheck->AddPlocha(pTrieda->GetOwnPlocha());
    m_bDetailedReport = false;
}

// --- room sets ---------------------------------------------------------------------------------------

CPodmH_MnozinaUcebni::CPodmH_MnozinaUcebni(CMnozinaUcebniHelper* pMnozina)
    : CPodmienkaHeuristika(pMnozina), m_pMnozina(pMnozina) {
    m_sName = "CPodmH_MnozinaUcebni";
    SetUINameId("#3636");
    CAlgoritmus* pAlg = GetAlgoritmus();
    m_lstUcebne.Assign(pMnozina->m_UcebnaHelpers);
    // Collects the other sets that have at least one room in common with this one; their lessons
    // may compete for the same rooms.
    for (CObject* p : pAlg->GetHelpers(HelperKindMnozinaUcebni)) {
        auto* pOther = static_cast<CMnozinaUcebniHelper*>(p);
        if (pOther == pMnozina) continue;
        bool bShares = false;
        for (CObject* r : pOther->m_UcebnaHelpers) bShares = bShares || m_lstUcebne.Find(r) >= 0;
        if (!bShares) continue;
        m_lstPrekryvajuce.Add(pOther);
        m_lstUcebnePrekryvajucich.AppendUnique(pOther->m_UcebnaHelpers);
    }
    // What the rooms offer at each period.
    CFastObList offered;
    // Remembers whether some room offers more than one place, because the boolean sum suits
    // sources of 0 and 1 only; the plain sum is then used instead.
    bool bMultiplied = false;
    for (CObject* p : m_lstUcebne) {
        auto* pUcebna = static_cast<CUcebnaHelper*>(p);
        CPlocha* pOwn = pUcebna->GetOwnPlocha();
        CCheck* pCrosses = nullptr;
        for (CObject* c : pOwn->m_SimpleChecks)
            if (static_cast<CCheck*>(c)->m_nTyp == CheckTypeNoCardsOnTimeOff) pCrosses = static_cast<CCheck*>(c);
        // A room without a time-off check offers one place at every period, through the shared
        // constant node. Otherwise the node depends on the room's crosses and locked positions,
        // and its time-off check is recorded among the sources.
        CSInteger* pNode = pAlg->m_pOneH;
        if (pCrosses) {
            pNode = new CSIntegerOperator(pOwn->GetAggregate(PAK_KRIZIKY), true, pOwn->GetAggregate(PAK_LOCKEDPOS), false,
                                          false, &m_lstNodes);
            m_lstSources.Add(pCrosses);
        }
        // The factor is the capacity, raised to the largest lesson count among the room's
        // sub-areas: capacity 1 with a sub-area of 3 lessons gives 3. A factor of 1 or less leaves
        // the node as it is, so a capacity of 0 still counts as one place.
        int nFactor = pUcebna->m_nCapacity;
        for (CObject* a : pUcebna->m_Podplochy) nFactor = std::max(nFactor, static_cast<CPlocha*>(a)->m_Hodiny.GetCount());
        if (nFactor > 1) {
            pNode = new CSIntegerConstantMultiply(pNode, nFactor, false, &m_lstNodes);
            bMultiplied = true;
        }
        offered.Add(pNode);
    }
    CSIEkvivalenciaPool* pPool = pAlg->GetEkvivalenciaPool();
    CSInteger* pPossible = bMultiplied ? static_cast<CSInteger*>(CreateSumNode(pPool, STypH, offered, &m_lstNodes))
                                       : CreateSumBoolNode(pPool, STypH, offered, &m_lstNodes);
    pMnozina->AddNamedObject("mozne", pPossible);
    // What the lessons need: the set's own lessons and what the overlapping sets cannot place
    // in their rooms outside this set.
    CFastObList needed;
    needed.Add(pMnozina->GetPosPotrebneNode());
    if (m_lstUcebne.GetCount() >= 2) {
        for (CObject* p : m_lstPrekryvajuce) {
            auto* pOther = static_cast<CMnozinaUcebniHelper*>(p);
            if (pOther->m_bMissingRoom) continue;
            CFastObList outside;
            // Both sides must use m_Ucebne here: it holds the rooms themselves, whereas
            // m_UcebnaHelpers holds their helpers, and a mix would never match.
            for (CObject* r : pOther->m_Ucebne)
                if (pMnozina->m_Ucebne.Find(r) < 0) outside.Add(r);
            if (outside.IsEmpty()) continue;
            CFastObList sets;
            sets.Add(pOther);
            FindContainedRoomSets(*pAlg, outside, sets);
            CFastObList demands;
            // Adding uniquely keeps a demand node that several sets return from being counted
            // twice.
            for (CObject* q : sets) demands.AddUnique(static_cast<CMnozinaUcebniHelper*>(q)->GetPosPotrebneNode());
            CSInteger* pDemand = CreateSumNode(pPool, STypH, demands, &m_lstNodes);
            // Only the demand above the number of outside rooms spills over into this set: 5
            // lessons with 3 rooms outside add 2, and 3 lessons add nothing.
            needed.Add(new CSIntegerThreshold(pDemand, nullptr, outside.GetCount(), &m_lstNodes));
        }
    }
    CSInteger* pNeeded = CreateSumNode(pPool, STypH, needed, &m_lstNodes);
    pMnozina->AddNamedObject("potrebne", pNeeded);
    // The node carries the excess of need over offer at a period, and with limit 0 an excess of 1
    // already breaks the rule, for example 4 needed where 3 are possible.
    m_pCheck = CreateNodeCheck(this, new CSIntegerThreshold(pNeeded, pPossible, 0, &m_lstNodes), 0);
    m_pCheck->AddPlocha(pMnozina->GetOwnPlocha());
    // One soft setting of the two is enough to make the check relaxable; otherwise it keeps the
    // values it was created with.
    if (pAlg->IsZlavaSoft(kSpaceKeyRoomAssignment, false) || pAlg->IsZlavaSoft(kSpaceKeyRoomTimeOff, false)) {
        m_pCheck->m_nMaxRelaxation = 100;
        m_pCheck->SetImportance(2);
    }
}

void CPodmH_MnozinaUcebni::ReportErrors(CChybaItem& item) {
    std::string strRooms;
    for (CObject* p : m_pMnozina->m_Ucebne) {
        if (!strRooms.empty()) strRooms += ", ";
        strRooms += static_cast<CUcebna*>(p)->m_strShortName;
    }
    item.AppendMessage(TranslateText(m_lstUcebne.GetCount() == 1 ? "#1092" : "#1085") + ":", 0);
    item.AppendMessage(strRooms, 0);
    CSInteger* pOutput = m_pCheck ? m_pCheck->GetOutputNode() : nullptr;
    const int nRooms = m_lstUcebne.GetCount();
    // The left number is the room count plus the largest excess: 3 rooms and an excess of 1 print
    // "4>3". It counts rooms, not the multiplied places. Without an output node the excess is
    // taken as 0.
    item.AppendMessage(std::to_string(nRooms + (pOutput ? pOutput->GetMaxValue() : 0)) + ">" + std::to_string(nRooms), 1);
    for (CObject* p : m_lstUcebne) item.AddRowForObject(p, &m_pMnozina->m_Hodiny, nullptr, nullptr, false, pOutput);
}

bool IsCoreSubjectLesson(CHodinaHelper* pHodina, CTriedaHelper** ppTrieda, CMiniHelper** ppUcitel) {
    const CHodina* pLesson = pHodina->m_pHodina;
    if (!pLesson || pLesson->m_nCount < 20) return false;
    // A lesson without a definition has the one entry "every term" ("every week").
    if (pHodina->m_pTermsDef && pHodina->m_pTermsDef->GetMaskCount() != 1) return false;
    if (pHodina->m_pWeeksDef && pHodina->m_pWeeksDef->GetMaskCount() != 1) return false;
    // The counts are tested before each GetAt(0), so these tests must stay ahead of the element
    // access.
    if (pHodina->m_DelenieHelpers.GetCount() != 1) return false;
    auto* pPart = static_cast<CHodinaDelenieHelper*>(pHodina->m_DelenieHelpers.GetAt(0));
    if (!pPart->m_pSkupiny || pPart->m_pSkupiny->m_Skupiny.GetCount() != 1) return false;
    auto* pSkupina = static_cast<CSkupinaHelper*>(pPart->m_pSkupiny->m_Skupiny.GetAt(0));
    if (pSkupina->m_nDelenieValue == 0) return false;
    if (pLesson->m_lstUcitelia.GetCount() != 1) return false;
    CMiniHelper* pUcitel = pHodina->GetAlgoritmus()->GetHelperFor(pLesson->m_lstUcitelia.GetAt(0));
    if (!pUcitel || !pSkupina->m_pTrieda) return false;
    // The results are written only after every test has passed, so on false the caller's variables
    // stay untouched. Either pointer may be null when the caller just wants the answer.
    if (ppTrieda) *ppTrieda = pSkupina->m_pTrieda;
    if (ppUcitel) *ppUcitel = pUcitel;
    return true;
}

CPodmH_Core::CPodmH_Core(CHodinaHelper* pHodina, CMiniHelper* pUcitel, CTriedaHelper* pTrieda)
    : CPodmienkaHeuristika(pUcitel) {
    m_sName = "CPodmH_Core";
    m_sUINazov = "Space for core subject";
    CSIEkvivalenciaPool* pPool = GetAlgoritmus()->GetEkvivalenciaPool();
    // The lesson is taken out of both areas because its own cards are added separately below; left
    // in, its placed cards would count twice.
    CPlocha* pTeacherArea = SpaceAreaWithout(pUcitel, pHodina->m_pHodina);
    CPlocha* pClassArea = SpaceAreaWithout(pTrieda, pHodina->m_pHodina);
    // Cards and crossed-out positions of teacher and class are merged by a boolean sum, so a
    // period blocked on both sides counts once. Aggregates that do not exist are skipped.
    auto* pBusy = new CSIntegerSumBoolH(&m_lstNodes);
    for (CSInteger* pNode : {pTeacherArea->GetAggregate(PAK_POS), pUcitel->GetAggregate(PAK_KRIZIKY),
                             pClassArea->GetAggregate(PAK_POS), pTrieda->GetAggregate(PAK_KRIZIKY)})
        if (pNode) pBusy->BindAndAddSource(pNode);
    auto* pWeekBusy = new CSIntegerSumBoolW(&m_lstNodes);
    pWeekBusy->BindAndAddSource(pBusy);
    auto* pTotal = new CSIntegerSumW(&m_lstNodes);
    pTotal->BindAndAddSource(pWeekBusy);
    if (CSInteger* pOwn = pHodina->GetAggregate(PAK_TYZDEN_HODIN)) pTotal->BindAndAddSource(pOwn);
    // The limit is the number of positions in a week, days times periods. With 5 days of 7 periods
    // it is 35: 16 blocked positions and a lesson of 20 cards make 36 and break the rule, 15
    // blocked just fit.
    CCheck* pCheck = CreateNodeCheck(this, pTotal, pPool->GetDim(STypD) * pPool->GetDim(STypH));
    pCheck->AddPlocha(pTeacherArea);
    pCheck->m_Plochy.Add(pClassArea);
}

int FoldSeminarConflictStatus(int nFirst, int nSecond) {
    if (nFirst < 0 || nFirst > 4 || nSecond < 0 || nSecond > 4) return -1;
    // Two statuses of 4 give 4, since the second is returned as it is. The result is either -1 or
    // again within 0..4, so a caller can fold it with the next student's value, as the seminar
    // matrix does; the order of the arguments does not matter.
    if (nFirst == 4) return nSecond;
    if (nSecond == 4) return nFirst;
    return nFirst > nSecond ? nFirst : nSecond;
}

void AddDivisionSpaceHeuristic(CTriedaHelper* pTrieda) {
    if (NeedsDivisionSpaceHeuristic(pTrieda)) new CPodmH_TriedaMiestoPreDelenia(pTrieda);
}

void AddRoomSetHeuristics(CAlgoritmus* pAlgoritmus) {
    // A soft setting does not stop here; it is handled in the constructor, which relaxes the
    // check.
    if (pAlgoritmus->IsZlavaOff(kSpaceKeyRoomAssignment)) return;
    for (CObject* p : pAlgoritmus->GetHelpers(HelperKindMnozinaUcebni)) {
        auto* pMnozina = static_cast<CMnozinaUcebniHelper*>(p);
        // A set with a missing room gets no heuristic of its own and is also passed over as an
        // overlapping set in the constructor.
        if (!pMnozina->m_UcebnaHelpers.IsEmpty() && !pMnozina->m_bMissingRoom) new CPodmH_MnozinaUcebni(pMnozina);
    }
}

void AddCoreHeuristics(CAlgoritmus* pAlgoritmus) {
    for (CObject* p : pAlgoritmus->GetHelpers(HelperKindHodina)) {
        auto* pHodina = static_cast<CHodinaHelper*>(p);
        CTriedaHelper* pTrieda = nullptr;
        CMiniHelper* pUcitel = nullptr;
        // The constraint is attached to the teacher's helper, so a teacher with two such lessons
        // gets two constraints, each leaving out its own lesson.
        if (IsCoreSubjectLesson(pHodina, &pTrieda, &pUcitel)) new CPodmH_Core(pHodina, pUcitel, pTrieda);
    }
}
