#include "engine/constraints/AdvancedRelationConstraints.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/constraints/CChybaItem.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CHelper.h"
#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerChangeSTyp.h"
#include "engine/expressions/CSIntegerCurriculum.h"
#include "engine/expressions/CSIntegerEdge.h"
#include "engine/expressions/CSIntegerFilter.h"
#include "engine/expressions/CSIntegerLogic.h"
#include "engine/expressions/CSIntegerSequence.h"
#include "engine/expressions/CSIntegerShift.h"
#include "engine/expressions/CSIntegerSum.h"
#include "engine/expressions/CSIntegerVertical.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/CRocnikHelper.h"
#include "engine/model/CRokHelper.h"
#include "engine/model/CTriedaHelper.h"
#include "engine/model/CTriedaPredmetHelper.h"
#include "engine/model/CUcitelHelper.h"
#include "engine/model/CZiakHelper.h"
#include "lessons/CHodina.h"
#include "lessons/CVztahAdv.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CVolno.h"

IMPLEMENT_DYNAMIC(CPodmVztahAdv2, CPodmienka)

namespace {

constexpr int kAdvKeyRelations = 32;

/// The sides found while the relations are built, by base, relation and side: a same-time
/// relation's two sides are asked for again for its ties, and the same question finds the
/// same area (the first answer made it when it was new). Null outside the build.
using AdvSideCache = std::map<std::tuple<const CPlocha*, const CVztahAdv*, int>, CPlocha*>;
thread_local AdvSideCache* t_pAdvSideCache = nullptr;

/// The root's base area while the relations are built (null outside): every lesson of the year,
/// found once instead of once per relation (the same list finds the same area each time).
thread_local CPlocha* t_pAdvRootBase = nullptr;

/// A base's lessons by subject, as places in its list (ascending), made at a base's first side
/// with a subject filter while the relations are built: the root's base holds every lesson of the
/// year and is cut once per side of each relation, mostly by one or two subjects. Made again
/// when the base's list no longer has the count it had.
struct SAdvSubjectIndex {
    int m_nCount = -1;
    std::unordered_map<const CObject*, std::vector<int>> m_places;
};
using AdvSubjectIndexes = std::unordered_map<const CPlocha*, SAdvSubjectIndex>;
thread_local AdvSubjectIndexes* t_pAdvSubjectIndexes = nullptr;

/// The places in the base's list of the lessons of the filter's subjects, in the list's order,
/// each once; false when no index is kept (outside the build).
bool AdvPlacesOfSubjects(const CPlocha* pBase, const CObList& subjects, std::vector<int>& places) {
    if (!t_pAdvSubjectIndexes) return false;
    SAdvSubjectIndex& index = (*t_pAdvSubjectIndexes)[pBase];
    const int nCount = pBase->m_Hodiny.GetCount();
    if (index.m_nCount != nCount) {
        index.m_places.clear();
        for (int i = 0; i < nCount; ++i)
            index.m_places[static_cast<const CHodina*>(pBase->m_Hodiny.GetAt(i))->m_pPredmet].push_back(i);
        index.m_nCount = nCount;
    }
    places.clear();
    for (CObject* pSubject : subjects)
        if (const auto it = index.m_places.find(pSubject); it != index.m_places.end())
            places.insert(places.end(), it->second.begin(), it->second.end());
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    return true;
}

bool AdvListed(const CObList& list, const CObject* p) { return list.Find(p) >= 0; }

/// The lesson has a group of one of the classes.
bool AdvHasClassIn(const CHodina* pHodina, const CObList& classes) {
    for (CObject* p : pHodina->m_lstSkupiny) {
        const auto* pSkupina = DynamicDowncast<CSkupina>(p);
        if (pSkupina && AdvListed(classes, pSkupina->m_pTrieda)) return true;
    }
    return false;
}

bool AdvHasTeacherIn(const CHodina* pHodina, const CObList& teachers) {
    for (CObject* p : pHodina->m_lstUcitelia)
        if (AdvListed(teachers, p)) return true;
    return false;
}

/// The filters of one side (or of both together): the lists and whether each applies.
struct SAdvSideFilter {
    bool m_bClasses = false;
    bool m_bTeachers = false;
    bool m_bSubjects = false;
    CObList m_classes;
    CObList m_teachers;
    CObList m_subjects;
    int m_nFilter = 0;
    CObject* m_pMask = nullptr;
};

SAdvSideFilter AdvSideFilter(const CVztahAdv& v, int nSide) {
    SAdvSideFilter f;
    const int nScope = v.m_nApplyTo;
    const bool bA = nSide != 1;
    const bool bB = nSide != 0;
    // A filter applies only when no side taking part has its all-flag set.
    f.m_bClasses = !((bA && v.m_bAllTriedaA) || (bB && v.m_bAllTriedaB));
    f.m_bTeachers = !((bA && v.m_bAllUcitelA) || (bB && v.m_bAllUcitelB));
    f.m_bSubjects = !((bA && v.m_bAllPredmetA) || (bB && v.m_bAllPredmetB));
    if (nScope == 1 || nScope == 3 || nScope == 5 || nScope == 7) f.m_bClasses = false;
    if (nScope == 0) f.m_bTeachers = false;
    if (nScope == 3 || nScope == 10) f.m_bSubjects = false;
    if (bA) {
        f.m_classes.AddTail(v.m_lstTriedaA);
        f.m_teachers.AddTail(v.m_lstUcitelA);
        f.m_subjects.AddTail(v.m_lstPredmetA);
    }
    if (bB) {
        f.m_classes.AddTail(v.m_lstTriedaB);
        f.m_teachers.AddTail(v.m_lstUcitelB);
        f.m_subjects.AddTail(v.m_lstPredmetB);
    }
    const bool bOwnB = nSide == 1;
    f.m_nFilter = bOwnB ? v.m_nFilterB : v.m_nFilterA;
    f.m_pMask = bOwnB ? v.m_pPositionsB.get() : v.m_pPositionsA.get();
    return f;
}

/// The lesson helper level: 1 with a choice of terms, 2 of weeks, 3 of days, else 4.
int AdvLessonLevel(CAlgoritmus* pAlg, CObject* pHodina) {
    auto* pHelper = DynamicDowncast<CHodinaHelper>(pAlg->GetHelperFor(pHodina));
    if (!pHelper) return 4;
    if (pHelper->m_pTermsDef && pHelper->m_pTermsDef->GetMaskCount() > 1) return 1;
    if (pHelper->m_pWeeksDef && pHelper->m_pWeeksDef->GetMaskCount() > 1) return 2;
    if (pHelper->m_pDaysDef && pHelper->m_pDaysDef->GetMaskCount() > 1) return 3;
    return 4;
}

void AdvSetImportance(CCheck* pCheck, const CVztahAdv& v) {
    if (v.m_nImportance >= 0) pCheck->SetImportance(v.m_nImportance);
}

/// A check over the node with the limit, its areas and acceptance bound, with the relation's importance.
CCheck* AdvWatch(CPodmVztahAdv2* pPodm, CSInteger* pNode, int nLimit, const std::vector<CPlocha*>& areas,
                 int nAcceptance) {
    CCheck* pCheck = CreateNodeCheck(pPodm, pNode, nLimit);
    pCheck->m_nLimit = nLimit;
    for (CPlocha* p : areas) {
        pCheck->AddPlocha(p);
        if (pCheck->m_Plochy.Find(p) < 0) pCheck->m_Plochy.Add(p);
    }
    if (nAcceptance > 0) pCheck->m_nMaxRelaxation = nAcceptance;
    AdvSetImportance(pCheck, *pPodm->m_pVztahAdv);
    return pCheck;
}

/// The number of days in one unit of a level (term, week or day).
int AdvDaysPerLevel(CSIEkvivalenciaPool* pPool, int nLevel) {
    int n = pPool->GetDim(STypD);
    if (nLevel <= STypT) n *= pPool->GetDim(STypW);
    if (nLevel <= STypY) n *= pPool->GetDim(STypT);
    return nLevel >= STypD ? 1 : n;
}

/// The rule types built by the check factory over set A alone.
bool AdvIsSingleSetFactoryType(int nType) {
    static const int kTypes[] = {0,  3,  4,  5,  6,  7,  8,  9,  12, 13, 15, 16, 17, 18, 19, 20, 23, 24, 25,
                                 26, 27, 28, 29, 31, 32, 33, 36, 38, 48, 54, 67, 68, 69, 70, 73, 74, 80};
    return std::find(std::begin(kTypes), std::end(kTypes), nType) != std::end(kTypes);
}

bool AdvIsStudentType(int nType) {
    static const int kTypes[] = {2, 35, 44, 45, 46, 47, 52, 53, 62, 65, 66};
    return std::find(std::begin(kTypes), std::end(kTypes), nType) != std::end(kTypes);
}

/// The parameter the two-set factory types pass: 1 for types 1 and 21, N for 14, 22 and 30, else -1.
int AdvTwoSetParameter(int nType, int nN) {
    if (nType == 1 || nType == 21) return 1;
    if (nType == 14 || nType == 22 || nType == 30) return nN;
    return -1;
}

bool AdvIsTwoSetFactoryType(int nType, int nN) {
    if (nType == 1) return nN < 1;
    static const int kTypes[] = {14, 21, 22, 30, 34, 40, 41, 42, 76};
    return std::find(std::begin(kTypes), std::end(kTypes), nType) != std::end(kTypes);
}

/// Type 1 with N >= 1: days with cards of both sets, counted per unit of the finest level.
void AdvBuildCommonDays(CPodmVztahAdv2* pPodm, CPlocha* pA, CPlocha* pB, int nN) {
    CAlgoritmus* pAlg = pPodm->GetAlgoritmus();
    CSIEkvivalenciaPool* pPool = pAlg->GetEkvivalenciaPool();
    auto* pBoth = new CSIntegerOperator(pA->GetAggregate(PAK_DEN_SUM), false, pB->GetAggregate(PAK_DEN_SUM), false,
                                        true, &pPodm->m_lstNodes);
    int nLevel = 2;
    for (CPlocha* pArea : {pA, pB})
        for (CObject* p : pArea->m_Hodiny) nLevel = std::min(nLevel, AdvLessonLevel(pAlg, p));
    auto* pCount = new CSIntegerSumBool(nLevel, &pPodm->m_lstNodes);
    pCount->BindAndAddSource(pBoth);
    CCheck* pCheck = AdvWatch(pPodm, pCount, nN, {pA, pB}, std::max(1, AdvDaysPerLevel(pPool, nLevel) - nN));
    pCheck->m_nTextForm = 1;
}

/// Type 10: at most N cards a day, or with M >= 1 at most M days a week above N.
void AdvBuildDayCards(CPodmVztahAdv2* pPodm, CPlocha* pA, int nN, int nM) {
    if (nM < 1) {
        AdvSetImportance(CreateCheckForNode(pPodm, CheckTypeMaxPeriodsPerDay, pA, nN), *pPodm->m_pVztahAdv);
        return;
    }
    CSIEkvivalenciaPool* pPool = pPodm->GetAlgoritmus()->GetEkvivalenciaPool();
    auto* pLimit = new CSIntegerConstantY(pPool, nN, &pPodm->m_lstNodes);
    auto* pOver = new CSIntegerThreshold(pA->GetAggregate(PAK_DEN_SUM), pLimit, 0, &pPodm->m_lstNodes);
    auto* pDays = new CSIntegerSumBoolW(&pPodm->m_lstNodes);
    pDays->BindAndAddSource(pOver);
    CCheck* pCheck = AdvWatch(pPodm, pDays, nM, {pA}, pPool->GetDim(STypD));
    pCheck->m_nTextForm = 2;
    pCheck->m_nAllowedExceptions = nM;
}

/// Type 11: days with cards of B that follow a day with cards of A (within M days), at most N a week.
void AdvBuildFollowingDays(CPodmVztahAdv2* pPodm, CPlocha* pA, CPlocha* pB, int nN, int nM) {
    CSIEkvivalenciaPool* pPool = pPodm->GetAlgoritmus()->GetEkvivalenciaPool();
    CSInteger* pDays = pA->GetAggregate(PAK_DEN_SUM);
    CSInteger* pAfter = nullptr;
    if (nM < 1) {
        pAfter = new CSIntegerDayShift(pDays, 1, &pPodm->m_lstNodes);
    } else {
        auto* pAny = new CSIntegerSumBoolD(&pPodm->m_lstNodes);
        for (int j = 1; j <= nM; ++j) pAny->BindAndAddSource(new CSIntegerDayShift(pDays, j, &pPodm->m_lstNodes));
        pAfter = pAny;
    }
    auto* pBoth = new CSIntegerOperator(pAfter, false, pB->GetAggregate(PAK_DEN_SUM), false, true, &pPodm->m_lstNodes);
    auto* pWeek = new CSIntegerSumW(&pPodm->m_lstNodes);
    pWeek->BindAndAddSource(pBoth);
    AdvWatch(pPodm, pWeek, nN, {pA, pB}, pPool->GetDim(STypD));
}

/// Type 77: no two days with cards of A within N + 1 days, counted around the week's end.
void AdvBuildDaysApart(CPodmVztahAdv2* pPodm, CPlocha* pA, int nN) {
    CSInteger* pDays = pA->GetAggregate(PAK_DEN_SUMBOOL);
    auto* pCount = new CSIntegerSumBoolD(&pPodm->m_lstNodes);
    pCount->BindAndAddSource(pDays);
    for (int i = 1; i <= nN; ++i) pCount->BindAndAddSource(new CSIntegerDayRotate(pDays, i, &pPodm->m_lstNodes));
    AdvWatch(pPodm, pCount, 1, {pA}, 10);
}

/// Types 39 and 43: the cards of set A per room (per teacher) never two at one position.
void AdvBuildPerHelper(CPodmVztahAdv2* pPodm, CPlocha* pA, int nKind, bool bAll, const CObList& records, int nN) {
    CAlgoritmus* pAlg = pPodm->GetAlgoritmus();
    CFastObList helpers;
    if (bAll)
        helpers.Append(pAlg->GetHelpers(nKind));
    else
        for (CObject* p : records)
            if (CMiniHelper* pHelper = pAlg->GetHelperFor(p)) helpers.Add(pHelper);
    CFastObList areas;
    for (CObject* p : helpers) {
        auto* pHelper = static_cast<CMiniHelper*>(p);
        CFastObList lessons;
        for (CObject* h : pA->m_Hodiny)
            if (pHelper->m_Hodiny.Find(h) >= 0) lessons.Add(h);
        if (!lessons.IsEmpty()) areas.Add(pHelper->FindPlochaWithMask(lessons, pA->m_pMask));
    }
    AdvSetImportance(CreateCheck(pPodm, CheckTypeMaxSetsAtPeriod, areas, nN), *pPodm->m_pVztahAdv);
}

/// Type 60: no card of set A where the set's time mask holds 0. The positions come from the
/// relation's own grid, cell by cell over every term, week, day and period; nothing is built
/// when no position holds 0.
void AdvBuildOutsideMask(CPodmVztahAdv2* pPodm, CPlocha* pA) {
    CVolno* pPositions = pPodm->m_pVztahAdv->m_pPositionsA.get();
    if (!pPositions) return;
    CAlgoritmus* pAlg = pPodm->GetAlgoritmus();
    auto* pOutside = new CSIntegerConstantH(pAlg->GetEkvivalenciaPool(), 0, &pPodm->m_lstNodes);
    pOutside->SetFromVolnoRange(pAlg, pPositions, kVolnoUnavailable, kVolnoUnavailable);
    pOutside->m_bConst = true;
    if (pOutside->GetMaxValue() < 1) return;
    CPlocha* pQ = pA->m_pHelper->FindPlochaWithMask(pA->m_Hodiny, pOutside);
    AdvWatch(pPodm, pQ->GetAggregate(PAK_POS), 0, {pA}, 100);
}

/// Types 55, 56 and 57: a sequence count over A's positions against a limit.
void AdvBuildSequence(CPodmVztahAdv2* pPodm, CPlocha* pA, int nType, int nN) {
    CSIEkvivalenciaPool* pPool = pPodm->GetAlgoritmus()->GetEkvivalenciaPool();
    CSInteger* pPos = pA->GetAggregate(PAK_POS);
    if (nType == 55) {
        AdvWatch(pPodm, new CSIntegerSekvencia_USA_3PERIODS_OR_2DOUBLES(pPos, &pPodm->m_lstNodes), 3, {pA}, 10);
    } else if (nType == 56) {
        AdvWatch(pPodm, new CSIntegerSekvencia_USA_LESSONS(pPos, &pPodm->m_lstNodes), nN, {pA}, 50);
    } else {
        AdvWatch(pPodm, new CSIntegerStepSumBoolRok(pPos, &pPodm->m_lstNodes), nN, {pA},
                 pPool->GetDim(STypT) * pPool->GetDim(STypW));
    }
}

/// Type 37: runs holding cards of both sets, at most N long.
void AdvBuildRunsOfBoth(CPodmVztahAdv2* pPodm, CPlocha* pA, CPlocha* pB, int nN) {
    auto* pRuns = new CSIntegerSekvenciaAB(pA->GetAggregate(PAK_POS), pB->GetAggregate(PAK_POS), &pPodm->m_lstNodes);
    AdvWatch(pPodm, pRuns, nN, {pA, pB}, 10);
}

/// Types 58 and 79: buildings used a day (58) or a week (79), at most N.
void AdvBuildBuildings(CPodmVztahAdv2* pPodm, CPlocha* pA, int nLevel, int nN) {
    pA->BuildBuildingNodes();
    auto* pUsed = new CSIntegerSumBool(nLevel, &pPodm->m_lstNodes);
    for (CObject* p : pA->m_BuildingNodes) {
        auto* pSum = new CSIntegerSum(nLevel, &pPodm->m_lstNodes);
        pSum->BindAndAddSource(static_cast<CSInteger*>(p));
        pUsed->BindAndAddSource(pSum);
    }
    AdvWatch(pPodm, pUsed, nN, {pA}, std::max(1, pA->m_BuildingNodes.GetCount()));
    pPodm->m_bDetailedReport = false;
}

/// Types 63 and 64: the lessons of A in their order never run ahead of each other.
void AdvBuildCurriculum(CPodmVztahAdv2* pPodm, CPlocha* pA, bool bEndOfDay) {
    CSIEkvivalenciaPool* pPool = pPodm->GetAlgoritmus()->GetEkvivalenciaPool();
    CFastObList areas;
    for (CObject* p : pA->m_Hodiny) {
        CFastObList one;
        one.Add(p);
        areas.Add(pA->m_pHelper->FindOrCreatePlocha(one));
    }
    CSInteger* pOrder = bEndOfDay
                            ? static_cast<CSInteger*>(new CSIntegerNepredbiehatUcivoNaKonciDna(pPool, areas, &pPodm->m_lstNodes))
                            : static_cast<CSInteger*>(new CSIntegerNepredbiehatUcivo(pPool, areas, &pPodm->m_lstNodes));
    std::vector<CPlocha*> list;
    for (CObject* p : areas) list.push_back(static_cast<CPlocha*>(p));
    AdvWatch(pPodm, pOrder, 0, list, 100);
}

/// Type 78: terms in which A has cards, counted from the weeks' days, at most N.
void AdvBuildTerms(CPodmVztahAdv2* pPodm, CPlocha* pA, int nN) {
    auto* pVertical = new CSIntegerVerticalSumBoolToFirst(STypW, pA->GetAggregate(PAK_DEN_SUMBOOL), &pPodm->m_lstNodes);
    auto* pTerms = new CSIntegerSumBoolT(&pPodm->m_lstNodes);
    pTerms->BindAndAddSource(pVertical);
    AdvWatch(pPodm, pTerms, nN, {pA}, 10);
}

/// Type 59: periods a week at which every class of A has a card or still has cards to place, at least N.
void AdvBuildAllClassesTogether(CPodmVztahAdv2* pPodm, CPlocha* pA, int nN) {
    CSIEkvivalenciaPool* pPool = pPodm->GetAlgoritmus()->GetEkvivalenciaPool();
    CFastObList classes;
    for (CObject* p : pA->m_Hodiny)
        for (CObject* g : static_cast<CHodina*>(p)->m_lstSkupiny)
            if (auto* pSkupina = DynamicDowncast<CSkupina>(g))
                if (pSkupina->m_pTrieda && classes.Find(pSkupina->m_pTrieda) < 0) classes.Add(pSkupina->m_pTrieda);
    auto* pCounting = new CSIntegerSumBoolH(&pPodm->m_lstNodes);
    for (CObject* c : classes) {
        CObList one;
        one.AddTail(c);
        CFastObList lessons;
        for (CObject* p : pA->m_Hodiny)
            if (AdvHasClassIn(static_cast<CHodina*>(p), one)) lessons.Add(p);
        CPlocha* pClass = pA->GetSubPlocha(lessons);
        auto* pLeft = new CSIntegerChangeSTyp(STypY, pClass->GetAggregate(PAK_TYZDEN_MAXNEUMIESTNENYCH), &pPodm->m_lstNodes);
        pCounting->BindAndAddSource(
            new CSIntegerOperator(pClass->GetAggregate(PAK_POS), false, pLeft, false, false, &pPodm->m_lstNodes));
    }
    auto* pAll = new CSIntegerThreshold(pCounting, new CSIntegerConstantY(pPool, classes.GetCount() - 1, &pPodm->m_lstNodes),
                                        0, &pPodm->m_lstNodes);
    auto* pWeek = new CSIntegerSumBoolW(&pPodm->m_lstNodes);
    pWeek->BindAndAddSource(pAll);
    auto* pMinus = new CSIntegerSumW(&pPodm->m_lstNodes);
    pMinus->BindPool(pPool);
    pMinus->AddNegativeSource(pWeek);
    AdvWatch(pPodm, pMinus, -nN, {pA}, 100);
}

/// Type 61: seminar groups of A's lessons in later parts of a division, at most N with cards.
void AdvBuildSeminarGroups(CPodmVztahAdv2* pPodm, CPlocha* pA, int nN) {
    CAlgoritmus* pAlg = pPodm->GetAlgoritmus();
    CFastObList lessons;
    for (CObject* p : pA->m_Hodiny)
        if (pAlg->MatchesClassFilter(1024, static_cast<CHodina*>(p), nullptr)) lessons.Add(p);
    CPlocha* pR = pA->m_pHelper->FindPlochaWithMask(lessons, pA->m_pMask);
    if (pR->m_pMask) {
        pPodm->AddZlavaKey(ProblemKindNotImplemented);
        return;
    }
    std::vector<int> numbers;
    for (CObject* p : pR->m_Hodiny) {
        const int n = static_cast<CHodina*>(p)->m_nSeminarGroup;
        if (std::find(numbers.begin(), numbers.end(), n) == numbers.end()) numbers.push_back(n);
    }
    auto* pUsed = new CSIntegerSumBoolY(&pPodm->m_lstNodes);
    for (int n : numbers) {
        CFastObList group;
        for (CObject* p : pR->m_Hodiny)
            if (static_cast<CHodina*>(p)->m_nSeminarGroup == n) group.Add(p);
        if (CSInteger* pYear = pR->GetSubPlocha(group)->GetAggregate(PAK_ROK_HODIN)) pUsed->BindAndAddSource(pYear);
    }
    AdvWatch(pPodm, pUsed, nN, {pR}, 100);
}

/// Type 49: inside the span of A's day (first to last card) every period holds a card of A or B;
/// the free periods a week may not exceed the cards still to place.
void AdvBuildWithinSpan(CPodmVztahAdv2* pPodm, CPlocha* pA, CPlocha* pB, CPlocha* pAB) {
    CSIEkvivalenciaPool* pPool = pPodm->GetAlgoritmus()->GetEkvivalenciaPool();
    CSInteger* pFirst = pA->GetAggregate(PAK_DEN_PRVAHODINA);
    CSInteger* pLast = pA->GetAggregate(PAK_DEN_POSLEDNAHODINA);
    CSInteger* pUnplaced = pAB->GetAggregate(PAK_TYZDEN_MAXNEUMIESTNENYCH);
    if (!pFirst || !pLast || !pUnplaced) {
        pPodm->AddZlavaKey(ProblemKindNotImplemented);
        return;
    }
    auto* pSpan = new CSIntegerThreshold(pLast, pFirst, -1, &pPodm->m_lstNodes);
    auto* pBetween = new CSIntegerMedzi(STypH, pFirst, pLast, &pPodm->m_lstNodes);
    auto* pOccupied = new CSIntegerSumBoolH(&pPodm->m_lstNodes);
    pOccupied->BindAndAddSource(pA->GetAggregate(PAK_POS));
    pOccupied->BindAndAddSource(pB->GetAggregate(PAK_POS));
    auto* pInside = new CSIntegerOperator(pBetween, false, pOccupied, false, true, &pPodm->m_lstNodes);
    auto* pHoles = new CSIntegerSumW(&pPodm->m_lstNodes);
    pHoles->BindPool(pPool);
    pHoles->AddSource(pSpan);
    pHoles->AddNegativeSource(pInside);
    auto* pCheck = new CCheck(pPodm);
    pCheck->WatchSumOf(pHoles, pUnplaced, 0);
    pCheck->m_nLimit = 0;
    pCheck->AddPlocha(pA);
    pCheck->m_Plochy.AppendUnique(pA);
    pCheck->m_Plochy.AppendUnique(pB);
    pCheck->m_nMaxRelaxation = pPool->GetDim(STypD) * pPool->GetDim(STypH);
    AdvSetImportance(pCheck, *pPodm->m_pVztahAdv);
}

/// The largest weekly periods of an area, from 0.
int AdvWeekHoursMax(CPlocha* pA) {
    CSInteger* pNode = pA->GetAggregate(PAK_TYZDEN_HODIN);
    return pNode ? std::max(0, pNode->GetMaxValue()) : 0;
}

/// Types 50 and 51: periods a week of A's cards outside the listed rooms: at most N (50), or
/// at least N periods in the listed rooms (51: the week's periods minus those outside).
void AdvBuildRoomPeriods(CPodmVztahAdv2* pPodm, CPlocha* pA, int nType, int nN) {
    const CVztahAdv& v = *pPodm->m_pVztahAdv;
    if (v.m_bAllUcebne || v.m_nApplyTo == 4) {
        pPodm->AddZlavaKey(ProblemKindDefinition);
        return;
    }
    CAlgoritmus* pAlg = pPodm->GetAlgoritmus();
    CSIEkvivalenciaPool* pPool = pAlg->GetEkvivalenciaPool();
    auto* pOutside = new CSIntegerSumW(&pPodm->m_lstNodes);
    pOutside->BindPool(pPool);
    for (CObject* p : pA->m_Hodiny) {
        auto* pHelper = pAlg->GetHelperAs<CHodinaHelper>(p);
        if (!pHelper) continue;
        if ((pHelper->m_pWeeksDef && pHelper->m_pWeeksDef->GetMaskCount() > 1) ||
            (pHelper->m_pTermsDef && pHelper->m_pTermsDef->GetMaskCount() > 1)) {
            pPodm->AddZlavaKey(ProblemKind5);
            return;
        }
        if (nType == 51 && pHelper->m_nRoomSlotCount > 1) {
            pPodm->AddZlavaKey(ProblemKindNotImplemented);
            return;
        }
        CFastObList inRooms;
        for (CObject* r : pHelper->m_Ucebne) {
            if (AdvListed(v.m_lstUcebne, r)) continue;
            for (CObject* k : pHelper->m_Karty)
                if (auto* pKarta = DynamicDowncast<CKartaHelper>(k))
                    if (CSInteger* pIn = pKarta->GetInRoomNode(r)) inRooms.Add(pIn);
        }
        if (inRooms.IsEmpty()) continue;
        CSInteger* pRooms = CreateSumNode(pPool, STypY, inRooms, &pPodm->m_lstNodes);
        pOutside->BindAndAddSource(
            new CSIntegerConstantMultiply(STypW, pRooms, pHelper->m_nExtraPeriods + 1, false, &pPodm->m_lstNodes));
    }
    const int nBound = AdvWeekHoursMax(pA) + nN;
    if (nType == 50) {
        AdvWatch(pPodm, pOutside, nN, {pA}, nBound);
        return;
    }
    auto* pBody = new CSIntegerSumW(&pPodm->m_lstNodes);
    pBody->BindPool(pPool);
    pBody->AddSource(pOutside);
    if (CSInteger* pHours = pA->GetAggregate(PAK_TYZDEN_HODIN)) pBody->AddNegativeSource(pHours);
    AdvWatch(pPodm, pBody, -nN, {pA}, nBound);
}

/// Types 71 and 72: periods a week of A's cards in rooms above the largest size (71: at most N)
/// or, for 72, the periods in rooms of at least the smallest size (at least N).
void AdvBuildRoomSize(CPodmVztahAdv2* pPodm, CPlocha* pA, int nType, int nN) {
    CAlgoritmus* pAlg = pPodm->GetAlgoritmus();
    CSIEkvivalenciaPool* pPool = pAlg->GetEkvivalenciaPool();
    auto* pSum = new CSIntegerSumW(&pPodm->m_lstNodes);
    pSum->BindPool(pPool);
    for (CObject* p : pA->m_Hodiny) {
        auto* pHelper = pAlg->GetHelperAs<CHodinaHelper>(p);
        if (!pHelper) continue;
        if (AdvLessonLevel(pAlg, p) < 3) {
            pPodm->AddZlavaKey(ProblemKind5);
            return;
        }
        if (nType == 72)
            if (CSInteger* pHours = pHelper->GetAggregate(PAK_TYZDEN_HODIN)) pSum->AddNegativeSource(pHours);
        if (pHelper->m_nRoomSlotCount < 1 || !pHelper->m_aRoomSlots[0]) continue;
        const CHodinaHelperPotrebnaUcebna* pNeed = pHelper->m_aRoomSlots[0];
        const int nBound = nType == 71 ? pNeed->m_nMaxPrioritaBezZlavy : pNeed->m_nMinPriorita;
        for (CObject* k : pHelper->m_Karty) {
            auto* pKarta = DynamicDowncast<CKartaHelper>(k);
            CKartaHelperPotrebnaUcebna* pSlot = pKarta ? pKarta->GetRoomSlot(0) : nullptr;
            CSInteger* pQuality = pSlot ? pSlot->GetParameterToIntNode() : nullptr;
            if (!pQuality) continue;
            auto* pOver = new CSIntegerThreshold(pQuality, nullptr, nBound, &pPodm->m_lstNodes);
            pSum->BindAndAddSource(new CSIntegerConstantMultiply(
                STypW, pOver, pHelper->m_nDaysPerCard * (pHelper->m_nExtraPeriods + 1), true, &pPodm->m_lstNodes));
        }
    }
    const int nHours = AdvWeekHoursMax(pA);
    AdvWatch(pPodm, pSum, nType == 71 ? nN : -nN, {pA}, nHours > 9 ? nHours : 10);
    pPodm->m_bDetailedReport = false;
}

/// Builds what the rule type demands over the unit; false when the type builds nothing here.
bool AdvBuildType(CPodmVztahAdv2* pPodm, CPlocha* pBase) {
    const CVztahAdv& v = *pPodm->m_pVztahAdv;
    const int nType = v.m_nType;
    const int nN = v.m_nParam1;
    const int nM = v.m_nParam2;
    CPlocha* pA = GetRelationSidePlocha(pBase, v, 0);
    if (AdvIsSingleSetFactoryType(nType)) {
        if (nType == 26 && nN <= 1) {
            pPodm->AddZlavaKey(ProblemKindDefinition);
            return true;
        }
        AdvSetImportance(CreateCheckForNode(pPodm, CVztahAdv::GetCheckType(nType), pA, nN), v);
        return true;
    }
    if (AdvIsTwoSetFactoryType(nType, nN)) {
        CFastObList areas;
        areas.Add(pA);
        areas.Add(GetRelationSidePlocha(pBase, v, 1));
        AdvSetImportance(CreateCheck(pPodm, CVztahAdv::GetCheckType(nType), areas, AdvTwoSetParameter(nType, nN)), v);
        return true;
    }
    pPodm->m_sUINazov = v.GetName();
    switch (nType) {
    case 1:
        AdvBuildCommonDays(pPodm, pA, GetRelationSidePlocha(pBase, v, 1), nN);
        return true;
    case 10:
        if (nM < 1) pPodm->m_sUINazov.clear();
        AdvBuildDayCards(pPodm, pA, nN, nM);
        return true;
    case 11:
        AdvBuildFollowingDays(pPodm, pA, GetRelationSidePlocha(pBase, v, 1), nN, nM);
        return true;
    case 39:
        AdvBuildPerHelper(pPodm, pA, HelperKindUcebna, v.m_bAllUcebne != 0, v.m_lstUcebne, nN);
        return true;
    case 43:
        AdvBuildPerHelper(pPodm, pA, HelperKindUcitel, v.m_bAllUcitelA != 0, v.m_lstUcitelA, nN);
        return true;
    case 60:
        AdvBuildOutsideMask(pPodm, pA);
        return true;
    case 37:
        AdvBuildRunsOfBoth(pPodm, pA, GetRelationSidePlocha(pBase, v, 1), nN);
        return true;
    case 49:
        AdvBuildWithinSpan(pPodm, pA, GetRelationSidePlocha(pBase, v, 1), GetRelationSidePlocha(pBase, v, 2));
        return true;
    case 50:
    case 51:
        AdvBuildRoomPeriods(pPodm, pA, nType, nN);
        return true;
    case 71:
    case 72:
        AdvBuildRoomSize(pPodm, pA, nType, nN);
        return true;
    case 55:
    case 56:
    case 57:
        AdvBuildSequence(pPodm, pA, nType, nN);
        return true;
    case 58:
    case 79:
        AdvBuildBuildings(pPodm, pA, nType == 58 ? STypD : STypW, nN);
        return true;
    case 59:
        AdvBuildAllClassesTogether(pPodm, pA, nN);
        return true;
    case 61:
        AdvBuildSeminarGroups(pPodm, pA, nN);
        return true;
    case 63:
    case 64:
        AdvBuildCurriculum(pPodm, pA, nType == 64);
        return true;
    case 78:
        AdvBuildTerms(pPodm, pA, nN);
        return true;
    case 75:
        pPodm->m_sUINazov.clear();
        if (nN <= 0) {
            pPodm->AddZlavaKey(ProblemKindDefinition);
            return true;
        }
        {
            CFastObList twice;
            twice.Add(pA);
            twice.Add(pA);
            AdvSetImportance(CreateCheck(pPodm, CheckTypeNotDirectlyAfterAny, twice, -1), v);
        }
        if (nN >= 2) AdvSetImportance(CreateCheckForNode(pPodm, CheckTypeGapsFitCards, pA, nN), v);
        return true;
    case 77:
        AdvBuildDaysApart(pPodm, pA, nN);
        return true;
    default:
        // Rule types whose networks this generator does not build yet say so in the check.
        pPodm->AddZlavaKey(ProblemKindNotImplemented);
        return true;
    }
}

/// The unit's base area: the own area of a helper, or for the root helper (the whole school)
/// its area over every lesson of the year.
CPlocha* AdvBaseArea(CMiniHelper* pHelper) {
    CAlgoritmus* pAlg = pHelper->GetAlgoritmus();
    if (pHelper != pAlg->GetRootHelper()) return pHelper->GetOwnPlocha();
    if (t_pAdvSideCache && t_pAdvRootBase && t_pAdvRootBase->m_pHelper == pHelper) return t_pAdvRootBase;
    CFastObList lessons;
    for (CHodina* pHodina : pAlg->GetRok()->m_lstHodiny) lessons.Add(pHodina);
    CPlocha* pBase = pHelper->FindOrCreatePlocha(lessons);
    if (t_pAdvSideCache) t_pAdvRootBase = pBase;
    return pBase;
}

/// Scope 5: the listed students' helpers, or every student helper (all classes), or those of
/// the selected classes. Students have helpers only in student mode.
void AdvCollectStudents(CAlgoritmus* pAlg, const CVztahAdv& v, CFastObList& units) {
    if (v.m_bZiaci) {
        for (CObject* p : v.m_lstZiaci)
            if (CMiniHelper* pHelper = pAlg->GetHelperFor(p); DynamicDowncast<CZiakHelper>(pHelper) && units.Find(pHelper) < 0)
                units.Add(pHelper);
        return;
    }
    if (v.m_bAllTriedaA) {
        units.Append(pAlg->GetHelpers(HelperKindZiak));
        return;
    }
    for (CObject* p : v.m_lstTriedaA)
        if (auto* pTrieda = pAlg->GetHelperAs<CTriedaHelper>(p)) units.Append(pTrieda->m_Ziaci);
}

/// The scope units of a relation: helpers or areas.
void AdvCollectUnits(CAlgoritmus* pAlg, CVztahAdv* pVztah, CFastObList& units) {
    const CVztahAdv& v = *pVztah;
    auto selected = [pAlg](bool bAll, const CObList& records, int nKind, CFastObList& out) {
        if (bAll) {
            out.Append(pAlg->GetHelpers(nKind));
            return;
        }
        for (CObject* p : records)
            if (CMiniHelper* pHelper = pAlg->GetHelperFor(p)) out.Add(pHelper);
    };
    const int nSide = CVztahAdv::HasSideB(v.m_nType) ? 2 : 0;
    switch (v.m_nApplyTo) {
    case 0: selected(v.m_bAllUcitelA != 0, v.m_lstUcitelA, HelperKindUcitel, units); break;
    case 1: selected(v.m_bAllTriedaA != 0, v.m_lstTriedaA, HelperKindTrieda, units); break;
    case 2: units.Add(pAlg->GetRootHelper()); break;
    case 3: {
        CFastObList classes;
        selected(v.m_bAllTriedaA != 0, v.m_lstTriedaA, HelperKindTrieda, classes);
        for (CObject* p : classes)
            for (CObject* q : static_cast<CTriedaHelper*>(p)->m_TriedaPredmety) {
                auto* pTp = static_cast<CTriedaPredmetHelper*>(q);
                if (v.m_bAllPredmetA || AdvListed(v.m_lstPredmetA, pTp->m_pPredmet)) units.Add(pTp);
            }
        break;
    }
    case 4: selected(v.m_bAllUcebne != 0, v.m_lstUcebne, HelperKindUcebna, units); break;
    case 8: {
        CFastObList teachers;
        CFastObList classes;
        selected(v.m_bAllUcitelA != 0, v.m_lstUcitelA, HelperKindUcitel, teachers);
        selected(v.m_bAllTriedaA != 0, v.m_lstTriedaA, HelperKindTrieda, classes);
        for (CObject* t : teachers) {
            CPlocha* pCut = GetRelationSidePlocha(static_cast<CMiniHelper*>(t)->GetOwnPlocha(), v, nSide);
            for (CObject* c : classes) {
                CObList one;
                one.AddTail(static_cast<CTriedaHelper*>(c)->m_pTrieda);
                CFastObList lessons;
                for (CObject* h : pCut->m_Hodiny)
                    if (AdvHasClassIn(static_cast<CHodina*>(h), one)) lessons.Add(h);
                if (lessons.IsEmpty()) continue;
                CPlocha* pUnit = pCut->GetSubPlocha(lessons);
                if (units.Find(pUnit) < 0) units.Add(pUnit);
            }
        }
        break;
    }
    case 7: {
        CFastObList classes;
        selected(v.m_bAllTriedaA != 0, v.m_lstTriedaA, HelperKindTrieda, classes);
        for (CObject* c : classes) {
            auto* pTrieda = static_cast<CTriedaHelper*>(c);
            std::vector<CPlocha*> groups;
            if (!pTrieda->PartitionAreaByGroups(GetRelationSidePlocha(pTrieda->GetOwnPlocha(), v, nSide), groups)) {
                auto* pPodm = new CPodmVztahAdv2(pTrieda, pVztah);
                pPodm->m_sUINazov = v.GetName();
                pPodm->AddZlavaKey(ProblemKindNotSplit);
                continue;
            }
            for (CPlocha* pGroup : groups)
                if (units.Find(pGroup) < 0) units.Add(pGroup);
        }
        break;
    }
    case 10: selected(v.m_bAllPredmetA != 0, v.m_lstPredmetA, HelperKindPredmet, units); break;
    case 11:
    case 12: {
        CPlocha* pCut = GetRelationSidePlocha(AdvBaseArea(pAlg->GetRootHelper()), v, nSide);
        int nHighest = 0;
        CFastObList subjects;
        for (CObject* p : pCut->m_Hodiny) {
            auto* pHodina = static_cast<CHodina*>(p);
            nHighest = std::max(nHighest, pHodina->m_nSeminarGroup);
            if (subjects.Find(pHodina->m_pPredmet) < 0) subjects.Add(pHodina->m_pPredmet);
        }
        if (v.m_nApplyTo == 11) {
            subjects.RemoveAll();
            subjects.Add(nullptr);
        }
        for (CObject* pSubject : subjects)
            for (int i = 1; i <= nHighest; ++i) {
                CFastObList lessons;
                for (CObject* p : pCut->m_Hodiny) {
                    auto* pHodina = static_cast<CHodina*>(p);
                    if (pHodina->m_nSeminarGroup == i && (!pSubject || pHodina->m_pPredmet == pSubject)) lessons.Add(p);
                }
                if (lessons.IsEmpty()) continue;
                CPlocha* pUnit = pCut->GetSubPlocha(lessons);
                if (units.Find(pUnit) < 0) units.Add(pUnit);
            }
        break;
    }
    case 5:
        AdvCollectStudents(pAlg, v, units);
        break;
    case 6: {
        CFastObList classes;
        selected(v.m_bAllTriedaA != 0, v.m_lstTriedaA, HelperKindTrieda, classes);
        for (CObject* c : classes)
            if (CHelper* pRocnik = static_cast<CTriedaHelper*>(c)->m_pRocnik; pRocnik && units.Find(pRocnik) < 0)
                units.Add(pRocnik);
        break;
    }
    case 9: {
        CFastObList teachers;
        CFastObList classes;
        selected(v.m_bAllUcitelA != 0, v.m_lstUcitelA, HelperKindUcitel, teachers);
        selected(v.m_bAllTriedaA != 0, v.m_lstTriedaA, HelperKindTrieda, classes);
        // The year groups with at least one selected class, in the generator's order.
        std::vector<CRocnikHelper*> grades;
        for (CObject* g : pAlg->GetHelpers(HelperKindRocnik)) {
            auto* pRocnik = static_cast<CRocnikHelper*>(g);
            for (CObject* c : classes)
                if (static_cast<CTriedaHelper*>(c)->m_pRocnik == pRocnik) {
                    grades.push_back(pRocnik);
                    break;
                }
        }
        for (CObject* t : teachers) {
            CPlocha* pCut = GetRelationSidePlocha(static_cast<CMiniHelper*>(t)->GetOwnPlocha(), v, nSide);
            for (CRocnikHelper* pRocnik : grades) {
                CObList gradeClasses;
                for (CObject* c : pRocnik->m_Triedy) gradeClasses.AddTail(c);
                CFastObList lessons;
                for (CObject* h : pCut->m_Hodiny)
                    if (AdvHasClassIn(static_cast<CHodina*>(h), gradeClasses)) lessons.Add(h);
                if (lessons.IsEmpty()) continue;
                CPlocha* pUnit = pCut->GetSubPlocha(lessons);
                if (units.Find(pUnit) < 0) units.Add(pUnit);
            }
        }
        break;
    }
    case 13: {
        // A class divided by students counts its lessons plainly, through the root helper; any
        // other class is its own unit.
        CFastObList classes;
        selected(v.m_bAllTriedaA != 0, v.m_lstTriedaA, HelperKindTrieda, classes);
        for (CObject* c : classes) {
            auto* pTrieda = static_cast<CTriedaHelper*>(c);
            if (!pTrieda->m_pZiaciDelenie) {
                units.Add(pTrieda);
                continue;
            }
            CPlocha* pArea = pAlg->GetRootHelper()->FindOrCreatePlocha(pTrieda->m_Hodiny);
            if (pArea && units.Find(pArea) < 0) units.Add(pArea);
        }
        break;
    }
    case 14:
        for (CObject* p : pAlg->GetHelpers(HelperKindHodina)) {
            auto* pHelper = static_cast<CMiniHelper*>(p);
            if (!GetRelationSidePlocha(pHelper->GetOwnPlocha(), v, 0)->m_Hodiny.IsEmpty()) units.Add(pHelper);
        }
        break;
    default:
        break;
    }
}

}  // namespace

CPodmVztahAdv2::CPodmVztahAdv2(CMiniHelper* pHelper, CVztahAdv* pVztah) : CPodmienka(pHelper), m_pVztahAdv(pVztah) {
    m_sName = "CPodmVztahAdv2";
    m_sHelpID = "vztahadv";
    m_sNastav = "constraints-advanced";
    m_pNastavObject = pVztah;
}

void CPodmVztahAdv2::ReportErrors(CChybaItem& item) {
    // The item always names its rule: a constraint that has no name and no check to name it
    // (a definition the rule type cannot use) shows its rule type, by name, or by number when
    // the name's text is empty.
    if (item.m_Text.empty()) item.m_Text = CVztahAdv::GetTypeName(m_pVztahAdv->m_nType);
    if (item.m_Text.empty()) item.m_Text = m_strText.empty() ? std::to_string(m_pVztahAdv->m_nType) : m_strText;
    // A unit's helper stands for the whole year: the relationship itself is where the finding
    // lies (the year has no name to show in the list).
    if (!item.m_pKde || GetObjectTypeCode(item.m_pKde) == ObjectTypeSchoolYear) {
        item.m_pKde = m_pVztahAdv;
        item.m_pKde2 = nullptr;
    }
    if (m_lstChecks.IsEmpty()) return;
    auto* pCheck = static_cast<CCheck*>(m_lstChecks.GetAt(0));
    const int nType = m_pVztahAdv->m_nType;
    const int nN = m_pVztahAdv->m_nParam1;
    if (pCheck->IsSatisfied()) return;
    CSInteger* pOutput = pCheck->m_pBody ? pCheck->m_pBody : pCheck->GetOutputNode();
    const int nMax = pOutput ? pOutput->GetMaxValue() : 0;
    const int nLimit = pCheck->m_nLimit;
    if (nType == 50 || nType == 57 || nType == 58 || nType == 79 || nType == 71)
        item.AppendMessage(std::to_string(nN + nMax - nLimit) + ">" + std::to_string(nN), 1);
    else if (nType == 51 || nType == 72)
        item.AppendMessage(std::to_string(nN + nLimit - nMax) + "<" + std::to_string(nN), 1);
    else if (nType == 55 || nType == 56)
        item.AppendMessage(std::to_string(nMax) + ">" + std::to_string(nLimit), 1);
    // The sequence and building rules show where their cards break the rule.
    CPlocha* pArea = pCheck->m_pPlocha;
    if (pArea && (nType == 55 || nType == 56 || nType == 58 || nType == 79))
        item.AddRowForObject(pArea->m_pHelper, &pArea->m_Hodiny, nullptr, nullptr, false, pCheck->GetOutputNode());
}

int CPodmVztahAdv2::GetLimit() {
    const int nType = m_pVztahAdv->m_nType;
    const int nN = m_pVztahAdv->m_nParam1;
    static const int kLimitTypes[] = {0, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 16, 29, 36, 50, 51, 67, 68, 69, 70, 74};
    if (nType == 1) return nN != 0 ? nN : -1;
    return std::find(std::begin(kLimitTypes), std::end(kLimitTypes), nType) != std::end(kLimitTypes) ? nN : -1;
}


CPlocha* GetRelationSidePlocha(CPlocha* pBase, const CVztahAdv& vztah, int nSide) {
    if (t_pAdvSideCache) {
        const auto key = std::make_tuple(static_cast<const CPlocha*>(pBase), &vztah, nSide);
        if (const auto it = t_pAdvSideCache->find(key); it != t_pAdvSideCache->end()) return it->second;
        AdvSideCache* pCache = std::exchange(t_pAdvSideCache, nullptr);
        CPlocha* pSide = GetRelationSidePlocha(pBase, vztah, nSide);
        t_pAdvSideCache = pCache;
        pCache->emplace(key, pSide);
        return pSide;
    }
    const SAdvSideFilter f = AdvSideFilter(vztah, nSide);
    CAlgoritmus* pAlg = pBase->m_pHelper->GetAlgoritmus();
    // Every lesson of the base is tried (the root's: every lesson of the year, once per side of
    // each relation): its groups' classes are looked up in a set, not in the relation's list.
    std::unordered_set<const CObject*> classes;
    if (f.m_bClasses)
        for (CObject* p : f.m_classes) classes.insert(p);
    const auto hasClass = [&classes](const CHodina* pHodina) {
        for (CObject* p : pHodina->m_lstSkupiny) {
            const auto* pSkupina = DynamicDowncast<CSkupina>(p);
            if (pSkupina && classes.count(pSkupina->m_pTrieda) != 0) return true;
        }
        return false;
    };
    // The cheapest test first: a lesson is kept when it passes every filter, in any order.
    CFastObList kept;
    const auto keepIfOtherFiltersPass = [&](CObject* p) {
        auto* pHodina = static_cast<CHodina*>(p);
        if (f.m_bTeachers && !AdvHasTeacherIn(pHodina, f.m_teachers)) return;
        if (f.m_bClasses && !hasClass(pHodina)) return;
        if (f.m_nFilter != 0 && pAlg && !pAlg->MatchesClassFilter(f.m_nFilter, pHodina, nullptr)) return;
        kept.Add(p);
    };
    // With subjects the base's lessons of those subjects only, in the base's order.
    std::vector<int> places;
    if (f.m_bSubjects && AdvPlacesOfSubjects(pBase, f.m_subjects, places)) {
        for (const int i : places) keepIfOtherFiltersPass(pBase->m_Hodiny.GetAt(i));
    } else {
        for (CObject* p : pBase->m_Hodiny)
            if (!f.m_bSubjects || AdvListed(f.m_subjects, static_cast<CHodina*>(p)->m_pPredmet)) keepIfOtherFiltersPass(p);
    }
    return pBase->m_pHelper->FindPlochaWithMask(kept, f.m_pMask);
}

CPlocha* GetRelationUnitPlocha(CMiniHelper* pHelper) { return AdvBaseArea(pHelper); }

CPodmVztahAdv2* BuildAdvancedRelationUnit(CMiniHelper* pHelper, CPlocha* pBase, CVztahAdv* pVztah) {
    const int nType = pVztah->m_nType;
    if (nType < 0 || nType > 80 || AdvIsStudentType(nType)) return nullptr;
    auto* pPodm = new CPodmVztahAdv2(pHelper, pVztah);
    AdvBuildType(pPodm, pBase);
    if (pPodm->m_strText.empty()) pPodm->m_strText = std::to_string(nType);
    pPodm->PrepareChecks(kAdvKeyRelations);
    return pPodm;
}

namespace {

/// One "same time" tie between two sets of one unit (type 14 with no allowed difference).
struct SAdvSameTimeTie {
    CMiniHelper* m_pHelper;
    CPlocha* m_pA;
    CPlocha* m_pB;
    CVztahAdv* m_pVztah;
};

/// The representative of the group of tied sets that holds p (with path halving).
CPlocha* AdvSameTimeRoot(std::unordered_map<CPlocha*, CPlocha*>& parent, CPlocha* p) {
    while (parent[p] != p) p = parent[p] = parent[parent[p]];
    return p;
}

/// Sets taught at the same time as one set are taught at the same time as each other: a set
/// tied to several others (a star of relationships) gets the ties between those others too,
/// so that they cannot drift apart while the set that links them still has cards to place.
void AdvCloseSameTimeGroups(const std::vector<SAdvSameTimeTie>& ties) {
    // Ties of one unit and one importance, in the order of the relationships (the network is
    // built the same way in every run).
    std::vector<std::pair<std::pair<CMiniHelper*, int>, std::vector<const SAdvSameTimeTie*>>> byUnit;
    for (const SAdvSameTimeTie& t : ties) {
        const std::pair<CMiniHelper*, int> key{t.m_pHelper, t.m_pVztah->m_nImportance};
        auto it = std::find_if(byUnit.begin(), byUnit.end(), [&](const auto& entry) { return entry.first == key; });
        if (it == byUnit.end()) it = byUnit.insert(byUnit.end(), {key, {}});
        it->second.push_back(&t);
    }
    for (auto& [key, list] : byUnit) {
        std::unordered_map<CPlocha*, CPlocha*> parent;
        std::set<std::pair<CPlocha*, CPlocha*>> linked;
        std::vector<CPlocha*> sets;
        std::unordered_map<CPlocha*, CVztahAdv*> relationOf;
        for (const SAdvSameTimeTie* t : list) {
            for (CPlocha* p : {t->m_pA, t->m_pB})
                if (!parent.count(p)) {
                    parent[p] = p;
                    sets.push_back(p);
                    relationOf[p] = t->m_pVztah;
                }
            linked.insert({std::min(t->m_pA, t->m_pB), std::max(t->m_pA, t->m_pB)});
            CPlocha* pRootA = AdvSameTimeRoot(parent, t->m_pA);
            CPlocha* pRootB = AdvSameTimeRoot(parent, t->m_pB);
            parent[pRootA] = pRootB;
        }
        // The pairs of one group, in the order of the sets (a set's later partners in its
        // group): each set's group is looked up once, not once a pair of all the sets.
        std::unordered_map<CPlocha*, std::vector<std::size_t>> members;
        std::vector<std::pair<const std::vector<std::size_t>*, std::size_t>> place(sets.size());
        for (std::size_t i = 0; i < sets.size(); ++i) {
            std::vector<std::size_t>& group = members[AdvSameTimeRoot(parent, sets[i])];
            group.push_back(i);
            place[i] = {&group, group.size()};
        }
        for (std::size_t i = 0; i < sets.size(); ++i)
            for (std::size_t k = place[i].second; k < place[i].first->size(); ++k) {
                const std::size_t j = (*place[i].first)[k];
                CPlocha* pA = sets[i];
                CPlocha* pB = sets[j];
                if (linked.count({std::min(pA, pB), std::max(pA, pB)})) continue;
                CVztahAdv* pVztah = relationOf[pB];
                auto* pPodm = new CPodmVztahAdv2(key.first, pVztah);
                CFastObList areas;
                areas.Add(pA);
                areas.Add(pB);
                AdvSetImportance(CreateCheck(pPodm, CVztahAdv::GetCheckType(14), areas, 0), *pVztah);
                pPodm->m_strText = "14";
                pPodm->PrepareChecks(kAdvKeyRelations);
            }
    }
}

}  // namespace

void BuildAdvancedRelations(CAlgoritmus* pAlgoritmus) {
    if (pAlgoritmus->IsZlavaOff(kAdvKeyRelations)) return;
    AdvSideCache sides;
    AdvSubjectIndexes subjectIndexes;
    struct SCacheInUse {
        SCacheInUse(AdvSideCache* pCache, AdvSubjectIndexes* pIndexes) {
            t_pAdvSideCache = pCache;
            t_pAdvSubjectIndexes = pIndexes;
        }
        ~SCacheInUse() {
            t_pAdvSideCache = nullptr;
            t_pAdvSubjectIndexes = nullptr;
            t_pAdvRootBase = nullptr;
        }
        SCacheInUse(const SCacheInUse&) = delete;
        SCacheInUse& operator=(const SCacheInUse&) = delete;
    } inUse(&sides, &subjectIndexes);
    std::vector<SAdvSameTimeTie> ties;
    for (CObject* p : pAlgoritmus->m_lstVztahyAdv) {
        auto* pVztah = static_cast<CVztahAdv*>(p);
        if (pVztah->m_nApplyTo < 0 || pVztah->m_nApplyTo > 14) continue;
        if (pVztah->m_nType < 0 || pVztah->m_nType > 80 || AdvIsStudentType(pVztah->m_nType)) continue;
        CFastObList units;
        AdvCollectUnits(pAlgoritmus, pVztah, units);
        for (CObject* u : units) {
            CMiniHelper* pHelper = nullptr;
            CPlocha* pBase = nullptr;
            if (auto* pArea = DynamicDowncast<CPlocha>(u)) {
                pHelper = pArea->m_pHelper;
                pBase = pArea;
            } else if ((pHelper = DynamicDowncast<CMiniHelper>(u))) {
                pBase = AdvBaseArea(pHelper);
            }
            if (!pHelper) continue;
            BuildAdvancedRelationUnit(pHelper, pBase, pVztah);
            if (pVztah->m_nType == 14 && pVztah->m_nParam1 == 0) {
                CPlocha* pA = GetRelationSidePlocha(pBase, *pVztah, 0);
                CPlocha* pB = GetRelationSidePlocha(pBase, *pVztah, 1);
                if (pA != pB && !pA->m_Hodiny.IsEmpty() && !pB->m_Hodiny.IsEmpty()) ties.push_back({pHelper, pA, pB, pVztah});
            }
        }
    }
    AdvCloseSameTimeGroups(ties);
}
