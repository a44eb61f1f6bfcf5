/*
 * Turns the relationships between subjects into constraints of the timetable engine. The Add
 * functions at the end walk the algorithm's list of relations and create a constraint for each one
 * that fits a class, a class and subject, or the whole school. A constructor typically narrows the
 * helper's lessons to the relation's subjects, splits them by the groups of the class, creates a
 * check per part and finishes with PrepareChecks. When the relation can't be applied it records a
 * problem key and returns before PrepareChecks, so the constraint stays as the carrier of that
 * problem. The areas and nodes kept in members are what ReportErrors later draws its rows from.
 */
#include "engine/constraints/RelationConstraints.h"

#include <algorithm>
#include <vector>

#include "core/Importance.h"
#include "engine/constraints/CChybaItem.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerFilter.h"
#include "engine/expressions/CSIntegerLogic.h"
#include "engine/expressions/CSIntegerSum.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CDelenieHelper.h"
#include "engine/model/CRokHelper.h"
#include "engine/model/CSkupinaHelper.h"
#include "engine/model/CTriedaHelper.h"
#include "engine/model/CTriedaPredmetHelper.h"
#include "lessons/CHodina.h"
#include "lessons/CVztah.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"

IMPLEMENT_DYNAMIC(CPodmVztahTriedy, CPodmienka)
IMPLEMENT_DYNAMIC(CPodmVztahNesmuZaSebou, CPodmVztahTriedy)
IMPLEMENT_DYNAMIC(CPodmVztahNesmuVJedenDen, CPodmVztahTriedy)
IMPLEMENT_DYNAMIC(CPodmVztahMusiaZaSebou, CPodmVztahTriedy)
IMPLEMENT_DYNAMIC(CPodmVztahMusiaVJedenDen, CPodmVztahTriedy)
IMPLEMENT_DYNAMIC(CPodmVztahDeleneMusiaVJedenDen, CPodmVztahTriedy)
IMPLEMENT_DYNAMIC(CPodmVztahPrvaAleboPosledna, CPodmVztahTriedy)
IMPLEMENT_DYNAMIC(CPodmVztahMedziPrestavkami, CPodmVztahTriedy)
IMPLEMENT_DYNAMIC(CPodmTriedaVztahSubjectGroupsTogether, CPodmVztahTriedy)
IMPLEMENT_DYNAMIC(CPodmVztahPredmetyMusiaNaraz, CPodmVztahTriedy)
IMPLEMENT_DYNAMIC(CPodmVztahPredmetyTuIstuHodinu, CPodmVztahTriedy)

namespace {

// The builders test this key to see whether relations are switched off, and the constructors pass
// the same key to PrepareChecks, so both sides must keep using one value.
constexpr int kVztahKeyRelations = 32;
// Limits the segments of one day; the highest segment index is therefore 32.
constexpr int kVztahMaxSegments = 33;

/// The relationship's subjects.
CFastObList VztahPredmety(const CVztah* pVztah) {
    CFastObList out;
    out.AppendCObList(pVztah->m_lstPredmety);
    return out;
}

/// A lesson taught to a group of a division of the class other than the entire class.
bool VztahIsDivided(const CHodina* pHodina, const CTrieda* pTrieda) {
    // Just the groups of the given class count. A lesson that joins the whole of one class with a
    // group of another is undivided for the first class and divided for the second.
    for (CObject* p : pHodina->m_lstSkupiny) {
        const auto* pSkupina = DynamicDowncast<CSkupina>(p);
        if (pSkupina && pSkupina->m_pTrieda == pTrieda && pSkupina->m_nDelenie > 0) return true;
    }
    return false;
}

/// The helper's area over its divided lessons of the class.
CPlocha* VztahDividedPlocha(CMiniHelper* pHelper, CPlocha* pArea, const CTrieda* pTrieda) {
    CFastObList lessons;
    for (CObject* p : pArea->m_Hodiny)
        if (VztahIsDivided(static_cast<CHodina*>(p), pTrieda)) lessons.Add(p);
    return pHelper->FindOrCreatePlocha(lessons);
}

/// The class's cards of one subject (of the divided lessons only when the relationship says so).
CPlocha* VztahSubjectPlocha(CTriedaHelper* pTrieda, const CVztah* pVztah, CObject* pPredmet) {
    // The filter takes lists, so the single subject is wrapped in one. The null arguments leave
    // the other kinds of objects unrestricted.
    CFastObList one;
    one.Add(pPredmet);
    CPlocha* pArea = pTrieda->GetOwnPlocha()->FilterPlochaByObjects(nullptr, nullptr, &one, nullptr, 0);
    return pVztah->m_bIbaDelene ? VztahDividedPlocha(pTrieda, pArea, pTrieda->m_pTrieda) : pArea;
}

/// The largest value of an area's aggregate; the fallback when the area has none.
int VztahAggregateMax(CPlocha* pPlocha, int nKind, int nFallback) {
    // A null area and a missing aggregate are treated alike. Callers choose a fallback that suits
    // their own arithmetic, for example -1 for an unknown number of days and 0 where a maximum is
    // being collected.
    CSInteger* pNode = pPlocha ? pPlocha->GetAggregate(nKind) : nullptr;
    return pNode ? pNode->GetMaxValue() : nFallback;
}

/// A period-level constant on the day-and-period partition, 1 where the table says so.
CSInteger* VztahSegmentNode(CSIEkvivalenciaPool* pPool, const std::vector<std::vector<int>>& segmentOf, int nSegment,
                            CFastObList* pOwner) {
    // The node starts at 0 everywhere and its partition separates days and periods but not terms
    // and weeks. That is why writing the values for term 0 and week 0 below is enough for the
    // whole timetable.
    auto* pNode = new CSIntegerConstantH(pPool, 0, pOwner);
    pNode->SetEkvivalencia(
        pPool->GetLevelEkvivalencia(STypH)->CombineWith(pPool->GetLevelEkvivalencia(STypD))->ProjectToLevel(STypH));
    // Periods outside the teaching day hold -1 in the table, match no segment and so stay 0.
    for (std::size_t d = 0; d < segmentOf.size(); ++d)
        for (std::size_t h = 0; h < segmentOf[d].size(); ++h)
            if (segmentOf[d][h] == nSegment)
                pNode->SetValue(pPool->GetPosition(0, 0, static_cast<int>(d), static_cast<int>(h)), 1);
    pNode->m_bConst = true;
    return pNode;
}

/// The periods a week of a lesson in the term and week (0 when it is not taught then).
int VztahLessonPeriodsIn(const CHodina* pHodina, int nTerm, int nWeek) {
    // A lesson without a term or week definition gets the mask -1, which has all bits set, so it
    // counts as taught in each of them. A mask of 1 covers term 0 alone: for term 1 the tested bit
    // is 2 and the result is 0 periods.
    const int nTerms = pHodina->m_pTermDef ? pHodina->m_pTermDef->GetMaskUnion() : -1;
    const int nWeeks = pHodina->m_pTyzdenDef ? pHodina->m_pTyzdenDef->GetMaskUnion() : -1;
    if (!(nTerms & (1 << nTerm)) || !(nWeeks & (1 << nWeek))) return 0;
    // Three cards of two periods give 6. A negative count is taken as 0, so it can't lower a sum.
    return std::max(pHodina->m_nCount, 0) * pHodina->GetPeriodsPerCard();
}

/// Two lessons that cannot run at the same time: a shared group (or class), or the same one teacher.
bool VztahLessonsClash(const CHodina* pA, const CHodina* pB) {
    for (CObject* p : pA->m_lstSkupiny)
        if (pB->m_lstSkupiny.Find(p) >= 0) return true;
    // The teacher decides just when both lessons have exactly one; lessons with several teachers
    // or none don't clash on this ground. Testing the counts first also keeps GetAt(0) inside the
    // lists.
    return pA->m_lstUcitelia.GetCount() == 1 && pB->m_lstUcitelia.GetCount() == 1 &&
           pA->m_lstUcitelia.GetAt(0) == pB->m_lstUcitelia.GetAt(0);
}

}  // namespace

// Points the settings at the relation itself. This runs before the derived constructors, so those
// that want no such target clear both members again.
CPodmVztahTriedy::CPodmVztahTriedy(CMiniHelper* pHelper, CVztah* pVztah) : CPodmienka(pHelper), m_pVztah(pVztah) {
    m_sNastav = "vztah";
    m_pNastavObject = pVztah;
}

// --- must not follow ------------------------------------------------------------------------------

CPodmVztahNesmuZaSebou::CPodmVztahNesmuZaSebou(CTriedaHelper* pTrieda, CVztah* pVztah)
    : CPodmVztahTriedy(pTrieda, pVztah) {
    m_sName = "CPodmVztahNesmuZaSebou";
    m_sNastav.clear();
    m_pNastavObject = nullptr;
    const CFastObList predmety = VztahPredmety(pVztah);
    // With no subjects there is nothing to compare. The constraint keeps the problem key and gets
    // no checks.
    if (predmety.IsEmpty()) {
        AddZlavaKey(ProblemKindDefinition);
        return;
    }
    std::vector<CPlocha*> areas;
    for (CObject* p : predmety) areas.push_back(VztahSubjectPlocha(pTrieda, pVztah, p));
    // A relation with one subject is compared with itself: the list {X} becomes {X, X}, and the
    // check then forbids a lesson of X directly after another lesson of X.
    if (areas.size() == 1) areas.push_back(areas.front());
    std::vector<std::vector<CPlocha*>> groups;
    // Splitting by the groups of the class keeps lessons of different pupils from being compared
    // with each other. If the areas can't be split that way, the problem is recorded and no checks
    // are made.
    if (!pTrieda->PartitionAreasByGroups(areas, groups)) {
        AddZlavaKey(ProblemKindNotSplit);
        return;
    }
    for (const auto& group : groups) {
        CFastObList plochy;
        for (CPlocha* p : group) plochy.Add(p);
        CreateCheck(this, CheckTypeNotDirectlyAfterAny, plochy, -1)->SetImportance(ImportanceNormal);
    }
    PrepareChecks(kVztahKeyRelations);
}

// --- must not share a day ----------------------------------------------------------------------------

CPodmVztahNesmuVJedenDen::CPodmVztahNesmuVJedenDen(CTriedaHelper* pTrieda, CVztah* pVztah)
    : CPodmVztahTriedy(pTrieda, pVztah) {
    m_sName = "CPodmVztahNesmuVJedenDen";
    m_sUINazov = CCheck::GetTypeName(CheckTypeMaxSetsPerDay);
    const CFastObList predmety = VztahPredmety(pVztah);
    // A single subject can't conflict with another one on a day, so at least two are needed.
    if (predmety.GetCount() < 2) {
        AddZlavaKey(ProblemKindDefinition);
        return;
    }
    std::vector<CPlocha*> areas;
    for (CObject* p : predmety) {
        areas.push_back(VztahSubjectPlocha(pTrieda, pVztah, p));
        // Keeps the areas as they are before the split, one per subject and in the relation's
        // order.
        m_lstPlochy.Add(areas.back());
    }
    std::vector<std::vector<CPlocha*>> groups;
    if (!pTrieda->PartitionAreasByGroups(areas, groups)) {
        AddZlavaKey(ProblemKindNotSplit);
        return;
    }
    for (const auto& group : groups) {
        CFastObList plochy;
        for (CPlocha* p : group) plochy.Add(p);
        // The limit of 1 counts the subjects present on a day: with three subjects in the
        // relation, a day with lessons of two of them gives 2 and breaks the check, while several
        // lessons of one subject still count as 1.
        CCheck* pCheck = CreateCheck(this, CheckTypeMaxSetsPerDay, plochy, 1);
        // A negative importance in the relation means it sets none, and the check keeps the one it
        // was created with.
        if (pVztah->m_nImportance >= 0) pCheck->SetImportance(pVztah->m_nImportance);
    }
    PrepareChecks(kVztahKeyRelations);
}

// Drops the detail text and adds no rows of its own.
void CPodmVztahNesmuVJedenDen::ReportErrors(CChybaItem& item) { item.m_TextDetaily.clear(); }

// --- must follow --------------------------------------------------------------------------------------

CPodmVztahMusiaZaSebou::CPodmVztahMusiaZaSebou(CTriedaHelper* pTrieda, CVztah* pVztah)
    : CPodmVztahTriedy(pTrieda, pVztah), m_bAnyOrder(pVztah->m_nTyp == VztahMusiaZaSebouAnyOrder) {
    m_sName = "CPodmVztahMusiaZaSebou";
    SetUINameId("#3473", m_bAnyOrder ? nullptr : "#3474");
    const CFastObList predmety = VztahPredmety(pVztah);
    // Exactly two subjects are required, because the code below reads each part as a pair: index 0
    // for the first subject and index 1 for the second.
    if (predmety.GetCount() != 2) {
        AddZlavaKey(ProblemKindDefinition);
        return;
    }
    CPlocha* pA = VztahSubjectPlocha(pTrieda, pVztah, predmety.GetAt(0));
    CPlocha* pB = VztahSubjectPlocha(pTrieda, pVztah, predmety.GetAt(1));
    // A class that is taught neither subject is not affected by the relation, so this is no
    // problem and leaves no key.
    if (pA->m_Hodiny.IsEmpty() && pB->m_Hodiny.IsEmpty()) return;
    std::vector<std::vector<CPlocha*>> groups;
    if (!pTrieda->PartitionAreasByGroups({pA, pB}, groups)) {
        AddZlavaKey(ProblemKindNotSplit);
        return;
    }
    // Here exactly one of the subjects is taught, so its lessons have no partner to stand next to.
    // The area that does have lessons is kept for the report. The split was tried earlier, so a
    // failed split is reported in preference to this.
    if (pA->m_Hodiny.IsEmpty() || pB->m_Hodiny.IsEmpty()) {
        AddZlavaKey(ProblemKindDefinition);
        m_pProblemPlocha = pA->m_Hodiny.IsEmpty() ? pB : pA;
        return;
    }
    for (const auto& group : groups) {
        CFastObList plochy;
        // The order of the two areas carries the order of the subjects, which the directed check
        // type depends on.
        plochy.Add(group[0]);
        plochy.Add(group[1]);
        // The days the pair may use beyond the days its cards need.
        const int nDays = std::max(VztahAggregateMax(group[0], PAK_TYZDEN_SUMBOOLDNI, -1),
                                   VztahAggregateMax(group[1], PAK_TYZDEN_SUMBOOLDNI, -1));
        CSInteger* pUsedA = group[0]->GetAggregate(PAK_TYZDEN_SUMBOOL);
        CSInteger* pUsedB = group[1]->GetAggregate(PAK_TYZDEN_SUMBOOL);
        // With day maxima of 3 and 2 and least used values of 3 and 2, nDays is 3 and the smaller
        // minimum is 2, so 1 is allowed. The extra room comes from one subject needing more days
        // than the other. If neither area gives a day maximum, or a used-days node is missing, the
        // allowance stays 0.
        int nAllowed = 0;
        if (nDays >= 0 && pUsedA && pUsedB)
            nAllowed = std::max(0, nDays - std::min(pUsedA->GetMinValue(), pUsedB->GetMinValue()));
        CreateCheck(this, m_bAnyOrder ? CheckTypeSetsInOrder : CheckTypeSetsInOrderDirectly, plochy, nAllowed)
            ->SetImportance(ImportanceNormal);
    }
    PrepareChecks(kVztahKeyRelations);
}

// --- must share a day -------------------------------------------------------------------------------

CPodmVztahMusiaVJedenDen::CPodmVztahMusiaVJedenDen(CTriedaHelper* pTrieda, CVztah* pVztah)
    : CPodmVztahTriedy(pTrieda, pVztah), m_bAnyOrder(pVztah->m_nTyp == VztahMusiaVJedenDenAnyOrder) {
    m_sName = "CPodmVztahMusiaVJedenDen";
    SetUINameId("#3483", m_bAnyOrder ? nullptr : "#3474");
    const CFastObList predmety = VztahPredmety(pVztah);
    // Both areas of a part are read by index below, so any other number of subjects is a problem
    // of the definition.
    if (predmety.GetCount() != 2) {
        AddZlavaKey(ProblemKindDefinition);
        return;
    }
    CPlocha* pA = VztahSubjectPlocha(pTrieda, pVztah, predmety.GetAt(0));
    CPlocha* pB = VztahSubjectPlocha(pTrieda, pVztah, predmety.GetAt(1));
    std::vector<std::vector<CPlocha*>> groups;
    if (!pTrieda->PartitionAreasByGroups({pA, pB}, groups)) {
        AddZlavaKey(ProblemKindNotSplit);
        return;
    }
    for (const auto& group : groups) {
        CFastObList plochy;
        plochy.Add(group[0]);
        plochy.Add(group[1]);
        CreateCheck(this, CheckTypeSameDays, plochy, -1)->SetImportance(ImportanceNormal);
        // The same-days check accepts either order. When the relation fixes the order, a second
        // check over the same pair makes the first subject start before the second, and each of
        // the two can fail separately.
        if (!m_bAnyOrder) CreateCheck(this, CheckTypeAStartsBeforeB, plochy, -1)->SetImportance(ImportanceNormal);
    }
    PrepareChecks(kVztahKeyRelations);
}

// --- divided lessons on one day --------------------------------------------------------------------------

CPodmVztahDeleneMusiaVJedenDen::CPodmVztahDeleneMusiaVJedenDen(CTriedaPredmetHelper* pHelper, CVztah* pVztah)
    : CPodmVztahTriedy(pHelper, pVztah) {
    m_sName = "CPodmVztahDeleneMusiaVJedenDen";
    SetUINameId("#2769");
    CTriedaHelper* pTrieda = pHelper->m_pTriedaHelper;
    // Stored before the early returns below, since ReportErrors needs this area to show the
    // lessons of a relation that could not be applied.
    m_pDelenePlocha = VztahDividedPlocha(pHelper, pHelper->GetOwnPlocha(), pHelper->m_pTrieda);
    std::vector<CPlocha*> groups;
    if (!pTrieda->PartitionAreaByGroups(m_pDelenePlocha, groups)) {
        AddZlavaKey(ProblemKindNotSplit);
        return;
    }
    CFastObList plochy;
    // Groups without divided lessons are dropped; they have no days to compare and would only
    // distort the check.
    for (CPlocha* p : groups)
        if (!p->m_Hodiny.IsEmpty()) plochy.Add(p);
    // One group alone has nobody to share a day with, so two groups with lessons are the least
    // that makes sense.
    if (plochy.GetCount() < 2) {
        AddZlavaKey(ProblemKindDefinition);
        return;
    }
    CreateCheck(this, CheckTypeSameDays, plochy, -1)->SetImportance(ImportanceNormal);
    PrepareChecks(kVztahKeyRelations);
}

void CPodmVztahDeleneMusiaVJedenDen::ReportErrors(CChybaItem& item) {
    // Rows are added just when a problem key is recorded. The constructor also gives up in ways
    // that leave no check, and this row then shows which lessons were concerned.
    if (m_lstZlavaKeys.empty() || !m_pDelenePlocha) return;
    item.AddRowForObject(m_pDelenePlocha->m_pHelper, &m_pDelenePlocha->m_Hodiny, nullptr, nullptr, false, nullptr,
                         m_pDelenePlocha->GetAggregate(PAK_LOCKEDPOS));
}

// --- first or last of the day -----------------------------------------------------------------------------

CPodmVztahPrvaAleboPosledna::CPodmVztahPrvaAleboPosledna(CTriedaHelper* pTrieda, CVztah* pVztah)
    : CPodmVztahTriedy(pTrieda, pVztah), m_lstPredmety(VztahPredmety(pVztah)) {
    m_sName = "CPodmVztahPrvaAleboPosledna";
    m_sUINazov = pVztah->m_strPopis;
    m_sNastav.clear();
    m_pNastavObject = nullptr;
    m_bDetailedReport = false;
    // The check weighs the relation's subjects against the rest of the class's lessons, so the
    // complement is built from the full subject list of the year.
    CFastObList ostatne;
    for (CPredmet* pPredmet : pTrieda->m_pGenerator->GetRok()->m_lstPredmety)
        if (!m_lstPredmety.Contains(pPredmet)) ostatne.Add(pPredmet);
    m_pOwnPlocha = pTrieda->GetOwnPlocha()->FilterPlochaByObjects(nullptr, nullptr, &m_lstPredmety, nullptr, 0);
    CPlocha* pOther = pTrieda->GetOwnPlocha()->FilterPlochaByObjects(nullptr, nullptr, &ostatne, nullptr, 0);
    CFastObList plochy;
    const int nMode = pVztah->m_nPrvaAleboPosledna;
    // The order of the areas is part of the rule: mode 1 puts the other subjects first, and the
    // remaining modes put the relation's own subjects first. The check type follows the same mode,
    // 44 for 0, 45 for 1 and 46 for anything else, so the two choices must be changed together.
    plochy.Add(nMode == 1 ? pOther : m_pOwnPlocha);
    plochy.Add(nMode == 1 ? m_pOwnPlocha : pOther);
    m_pCheck = CreateCheck(this, nMode == 0 ? 44 : nMode == 1 ? 45 : 46, plochy, -1);
    PrepareChecks(kVztahKeyRelations);
}

void CPodmVztahPrvaAleboPosledna::ReportErrors(CChybaItem& item) {
    if (!m_pOwnPlocha) return;
    // Positions are marked just while the check fails; otherwise the row shows the lessons with no
    // marks.
    CSInteger* pMarked = m_pCheck && !m_pCheck->IsSatisfied() ? m_pOwnPlocha->GetAggregate(PAK_POS) : nullptr;
    item.AddRowForObject(m_pOwnPlocha->m_pHelper, &m_pOwnPlocha->m_Hodiny, nullptr, nullptr, false, pMarked,
                         m_pOwnPlocha->GetAggregate(PAK_LOCKEDPOS));
}

// --- between the same breaks ---------------------------------------------------------------------------------

CPodmVztahMedziPrestavkami::CPodmVztahMedziPrestavkami(CHelper* pRoot, CVztah* pVztah)
    : CPodmVztahTriedy(pRoot, pVztah) {
    m_sName = "CPodmVztahMedziPrestavkami";
    CAlgoritmus* pAlgoritmus = GetAlgoritmus();
    CSIEkvivalenciaPool* pPool = pAlgoritmus->GetEkvivalenciaPool();
    const int nDays = pPool->GetDim(STypD);
    const int nH = pPool->GetDim(STypH);
    std::vector<CTriedaHelper*> triedy;
    // Collects the helpers of the classes the relation covers. An empty result is not rejected
    // here; it ends later as too few groups.
    for (CObject* p : pAlgoritmus->GetHelpers(HelperKindTrieda)) {
        auto* pTrieda = static_cast<CTriedaHelper*>(p);
        if (pVztah->CoversTrieda(pTrieda->m_pTrieda)) triedy.push_back(pTrieda);
    }
    // The segment of each day and period: 0 before the first break, then one more after each.
    std::vector<std::vector<int>> segmentOf(static_cast<std::size_t>(nDays),
                                            std::vector<int>(static_cast<std::size_t>(nH), -1));
    const int nFirst = pAlgoritmus->GetFirstPeriodIndex();
    const int nLast = pAlgoritmus->GetLastPeriodIndex();
    int nSegments = 1;
    if (pVztah->m_nTyp == VztahMedziPrestavkami) {
        SetUINameId("#2731");
        // The first covered class supplies the breaks for all of them, and the school's own breaks
        // stand in when no class is covered.
        CSInteger* pBreaks =
            triedy.empty() ? pAlgoritmus->m_pPrestavkaPredHodinou : triedy.front()->m_pPrestavkaPredHodinou;
        // The segments are shared by all classes, so they make sense just when the breaks agree. A
        // class with different breaks, or with no break node, ends the construction before any
        // segment exists, and ReportErrors has to cope with that.
        for (CTriedaHelper* pTrieda : triedy)
            if (!pTrieda->m_pPrestavkaPredHodinou || !pTrieda->m_pPrestavkaPredHodinou->HasSameValues(pBreaks)) {
                AddZlavaKey(ProblemKindDefinition);
                return;
            }
        // With periods 1 to 6 and breaks before 3 and 5, periods 1 and 2 get segment 0, 3 and 4
        // get segment 1, and 5 and 6 get segment 2, which makes nSegments 3.
        for (int d = 0; d < nDays; ++d) {
            int nSegment = 0;
            for (int h = nFirst; h <= nLast && h < nH; ++h) {
                // A break before the first period separates nothing, so it opens no new segment.
                // Beyond the limit the index stays at 32, and the remaining periods of the day
                // fall into that last segment.
                if (h > nFirst && pBreaks && pBreaks->GetValue(pPool->GetPosition(0, 0, d, h)) >= 1)
                    nSegment = std::min(nSegment + 1, kVztahMaxSegments - 1);
                segmentOf[static_cast<std::size_t>(d)][static_cast<std::size_t>(h)] = nSegment;
                // The count is the largest over the days. A day with fewer breaks simply has no
                // periods in the higher segments.
                nSegments = std::max(nSegments, nSegment + 1);
            }
        }
    } else {
        // This kind ignores breaks: the whole teaching day is segment 0, so the same machinery
        // then asks just for the same days.
        SetUINameId("#2748");
        m_sHelpID = "CPodmVztahVJedenDenViacTried";
        for (int d = 0; d < nDays; ++d)
            for (int h = nFirst; h <= nLast && h < nH; ++h)
                segmentOf[static_cast<std::size_t>(d)][static_cast<std::size_t>(h)] = 0;
    }
    // The nodes are stored by segment index, which the loops below and ReportErrors rely on.
    for (int s = 0; s < nSegments; ++s) m_lstSegmenty.Add(VztahSegmentNode(pPool, segmentOf, s, &m_lstNodes));

    const CFastObList predmety = VztahPredmety(pVztah);
    for (CTriedaHelper* pTrieda : triedy) {
        CPlocha* pArea = pTrieda->GetOwnPlocha()->FilterPlochaByObjects(nullptr, nullptr, &predmety, nullptr, 0);
        // A class without lessons of these subjects takes no part, and this is not treated as a
        // problem.
        if (pArea->m_Hodiny.IsEmpty()) continue;
        std::vector<CPlocha*> groups;
        if (!pTrieda->PartitionAreaByGroups(pArea, groups)) {
            AddZlavaKey(ProblemKindNotSplit);
            return;
        }
        // The list mixes the groups of all covered classes, so groups of one class are compared
        // with each other as well as with those of other classes.
        for (CPlocha* p : groups)
            if (!p->m_Hodiny.IsEmpty()) m_lstPlochy.Add(p);
    }
    // At least two groups with lessons are needed before one can be missing where another is
    // present.
    if (m_lstPlochy.GetCount() < 2) {
        AddZlavaKey(ProblemKindDefinition);
        return;
    }
    // Per segment: each group's cards inside it, and the sum over the groups.
    std::vector<std::vector<CSInteger*>> inSegment(static_cast<std::size_t>(nSegments));
    for (int s = 0; s < nSegments; ++s) {
        auto* pMask = static_cast<CSInteger*>(m_lstSegmenty.GetAt(s));
        CFastObList sums;
        for (CObject* p : m_lstPlochy) {
            auto* pArea = static_cast<CPlocha*>(p);
            // The mask limits the group's area to one segment, and the daily sum then tells how
            // many cards the group has there on each day. The same node goes into the sum over the
            // groups and serves as the group's own count below.
            CPlocha* pMasked = pArea->m_pHelper->FindPlochaWithMask(pArea->m_Hodiny, pMask);
            inSegment[static_cast<std::size_t>(s)].push_back(pMasked->GetAggregate(PAK_DEN_SUM));
            sums.Add(inSegment[static_cast<std::size_t>(s)].back());
        }
        m_lstSucty.Add(CreateSumNode(pPool, STypD, sums, &m_lstNodes));
    }
    // Per group: the (day, segment) pairs where other groups have cards and it has none.
    for (int g = 0; g < m_lstPlochy.GetCount(); ++g) {
        auto* pCount = new CSIntegerSumBoolW(&m_lstNodes);
        for (int s = 0; s < nSegments; ++s) {
            CSInteger* pOwn = inSegment[static_cast<std::size_t>(s)][static_cast<std::size_t>(g)];
            // The filter is inverted: it lets the sum through where the group's own count is 0. If
            // two other groups have a card on Monday in this segment and this group has none, the
            // filter is positive on Monday; one card of its own brings it down to 0.
            auto* pFilter = new CSIntegerFilter(static_cast<CSInteger*>(m_lstSucty.GetAt(s)), pOwn, true, &m_lstNodes);
            // The filters are appended group by group with the segments inside. ReportErrors works
            // out both indexes from the place in this list, so the nesting of the two loops must
            // not change.
            m_lstFiltre.Add(pFilter);
            pCount->BindAndAddSource(pFilter);
        }
        auto* pArea = static_cast<CPlocha*>(m_lstPlochy.GetAt(g));
        auto* pBody = new CSIntegerSumW(&m_lstNodes);
        pBody->BindAndAddSource(pCount);
        // Where the area has this node, it is added to the count and held to the same limit of 0.
        // Without it the count stands alone.
        if (CSInteger* pUnplaced = pArea->GetAggregate(PAK_TYZDEN_MAXNEUMIESTNENYCH)) pBody->AddSource(pUnplaced);
        CCheck* pCheck = CreateNodeCheck(this, pBody, 0);
        pCheck->AddPlocha(pArea);
        // The count of one group changes when a card of another group moves, so the check is tied
        // to all the groups. AppendUnique keeps the group's own area, added just above, from being
        // listed twice.
        pCheck->m_Plochy.AppendUnique(m_lstPlochy);
        pCheck->m_nMaxRelaxation = 10;
        pCheck->SetImportance(ImportanceHigh);
    }
    m_bDetailedReport = false;
    PrepareChecks(kVztahKeyRelations);
}

void CPodmVztahMedziPrestavkami::ReportErrors(CChybaItem& item) {
    const int nSegments = m_lstSegmenty.GetCount();
    // The constructor may have stopped before making segments or groups. Leaving here also
    // protects the division by nSegments below.
    if (nSegments == 0 || m_lstPlochy.IsEmpty()) return;
    CSIEkvivalenciaPool* pPool = GetAlgoritmus()->GetEkvivalenciaPool();
    CFastDObList temporary;
    // The segments drawn alternately: even ones in the third colour, odd ones in the second.
    CFastObList even, odd;
    for (int s = 0; s < nSegments; ++s) (s % 2 == 0 ? even : odd).Add(m_lstSegmenty.GetAt(s));
    CSInteger* pEven = CreateSumNode(pPool, STypH, even, &temporary);
    // A single segment has no odd partner, so the second colour is then not drawn.
    CSInteger* pOdd = odd.IsEmpty() ? nullptr : CreateSumNode(pPool, STypH, odd, &temporary);
    for (CObject* p : m_lstPlochy) {
        auto* pArea = static_cast<CPlocha*>(p);
        item.AddRowForObject(pArea->m_pHelper, &pArea->m_Hodiny, nullptr, nullptr, false, nullptr, pOdd, pEven);
    }
    // Where other groups have cards in a segment and a group has none.
    for (int i = 0; i < m_lstFiltre.GetCount(); ++i) {
        auto* pFilter = static_cast<CSInteger*>(m_lstFiltre.GetAt(i));
        // A filter that is nowhere positive means the group is present wherever the others are, so
        // it gets no row.
        if (pFilter->GetMaxValue() <= 0) continue;
        // Reverses the order in which the constructor filled the list: with 3 segments, filter 7
        // belongs to group 2 and segment 1.
        auto* pArea = static_cast<CPlocha*>(m_lstPlochy.GetAt(i / nSegments));
        auto* pSegment = static_cast<CSInteger*>(m_lstSegmenty.GetAt(i % nSegments));
        // The filter knows just the days, so it is combined with the segment's periods to mark the
        // part of the day where the group is missing.
        auto* pMissing = new CSIntegerOperator(pSegment, false, pFilter, false, true, &temporary);
        item.AddRowForObject(pArea->m_pHelper, nullptr, nullptr, nullptr, false, pMissing);
    }
    // The temporary nodes were built on segment and filter nodes that live on after this call.
    // They are detached before the list goes out of scope, so those nodes keep no link to them.
    for (CObject* p : temporary) static_cast<CSInteger*>(p)->DetachFromSources();
}

// --- subject groups together -----------------------------------------------------------------------------

CPodmTriedaVztahSubjectGroupsTogether::CPodmTriedaVztahSubjectGroupsTogether(CTriedaHelper* pTrieda, CVztah* pVztah,
                                                                             CDelenieHelper* pDelenie)
    : CPodmVztahTriedy(pTrieda, pVztah) {
    m_sName = "CPodmTriedaVztahSubjectGroupsTogether";
    m_sUINazov = pVztah->m_strPopis;
    m_bDetailedReport = false;
    CAlgoritmus* pAlgoritmus = pTrieda->m_pGenerator;
    CSIEkvivalenciaPool* pPool = pAlgoritmus->GetEkvivalenciaPool();
    const CFastObList predmety = VztahPredmety(pVztah);
    // Holds one number per term and week: the number of periods the groups need when their lessons
    // overlap as far as possible.
    auto* pTarget = new CSIntegerConstantW(pPool, 0, &m_lstNodes);
    pTarget->m_bConst = true;
    m_pTarget = pTarget;
    for (int t = 0; t < pPool->GetDim(STypT); ++t)
        for (int w = 0; w < pPool->GetDim(STypW); ++w) {
            int nTarget = 0;
            std::vector<const CHodina*> largest;
            for (CObject* g : pDelenie->m_pSkupiny->m_Skupiny) {
                int nSum = 0;
                const CHodina* pLargest = nullptr;
                for (CObject* p : static_cast<CSkupinaHelper*>(g)->m_Hodiny) {
                    auto* pHodina = static_cast<CHodina*>(p);
                    // Just lessons of the relation's subjects that are taught in this term and
                    // week count towards the group.
                    if (!predmety.Contains(pHodina->m_pPredmet)) continue;
                    const int nPeriods = VztahLessonPeriodsIn(pHodina, t, w);
                    if (nPeriods <= 0) continue;
                    nSum += nPeriods;
                    // Remembers the group's longest weekly lesson for the clash test below; on a
                    // tie the first one found stays.
                    if (!pLargest || nPeriods > VztahLessonPeriodsIn(pLargest, t, w)) pLargest = pHodina;
                }
                // The groups can run side by side, so the busiest one sets the target, not the
                // total.
                nTarget = std::max(nTarget, nSum);
                if (pLargest) largest.push_back(pLargest);
            }
            // Two lessons that can't overlap need their periods one after the other. If one group
            // has lessons of 2 and 1 periods and the other one of 2, the target is 3; if both
            // lessons of 2 have the same single teacher, 2 + 2 raises it to 4. Just the largest
            // lesson of each group is compared, pair by pair.
            for (std::size_t i = 0; i < largest.size(); ++i)
                for (std::size_t j = i + 1; j < largest.size(); ++j)
                    if (VztahLessonsClash(largest[i], largest[j]))
                        nTarget = std::max(
                            nTarget, VztahLessonPeriodsIn(largest[i], t, w) + VztahLessonPeriodsIn(largest[j], t, w));
            pTarget->SetValue(pPool->GetPosition(t, w, 0, 0), nTarget);
        }
    m_pPlocha = pDelenie->GetOwnPlocha()->FilterPlochaByObjects(nullptr, nullptr, &predmety, nullptr, 0);
    // Counts the positions of the week where a card starts; cards of several groups that start
    // together count once, which is what rewards running them in parallel.
    auto* pStarts = new CSIntegerSumBoolW(&m_lstNodes);
    if (CSInteger* pFirst = m_pPlocha->GetAggregate(PAK_FIRSTPOS)) pStarts->BindAndAddSource(pFirst);
    // Compares the starts with the target of the same term and week. With a target of 3, a fourth
    // separate start makes this node positive and breaks the limit of 0.
    auto* pOver = new CSIntegerThreshold(pStarts, m_pTarget, 0, &m_lstNodes);
    m_pCheck = CreateNodeCheck(this, pOver, 0);
    m_pCheck->AddPlocha(m_pPlocha);
    m_pCheck->m_nMaxRelaxation = 10;
    m_pCheck->SetImportance(pVztah->m_nImportance >= 0 ? pVztah->m_nImportance : ImportanceNormal);
    PrepareChecks(kVztahKeyRelations);
}

void CPodmTriedaVztahSubjectGroupsTogether::ReportErrors(CChybaItem& item) {
    if (!m_pPlocha) return;
    item.AddRowForObject(m_pPlocha->m_pHelper, &m_pPlocha->m_Hodiny, nullptr, nullptr, false, nullptr,
                         m_pPlocha->GetAggregate(PAK_LOCKEDPOS));
    // The first row shows the division's lessons; the second belongs to the class and marks the
    // starting positions, but just while the check fails.
    CSInteger* pMarked = m_pCheck && !m_pCheck->IsSatisfied() ? m_pPlocha->GetAggregate(PAK_FIRSTPOS) : nullptr;
    item.AddRowForObject(GetOwningHelper(), nullptr, nullptr, nullptr, false, pMarked);
}

// --- subjects at the same time -------------------------------------------------------------------------------

CPodmVztahPredmetyMusiaNaraz::CPodmVztahPredmetyMusiaNaraz(CHelper* pRoot, CVztah* pVztah)
    : CPodmVztahTriedy(pRoot, pVztah) {
    m_sName = "CPodmPredmetyMusiaNaraz";
    m_sUINazov = pVztah->m_strPopis;
    CAlgoritmus* pAlgoritmus = GetAlgoritmus();
    const CFastObList predmety = VztahPredmety(pVztah);
    CFastObList triedy;
    // The list is filled even when all classes are meant, because the loop below needs each class.
    // The filter gets null in that case and restricts nothing.
    if (pVztah->m_bVsetkyTriedy)
        for (CTrieda* pTrieda : pAlgoritmus->GetRok()->m_lstTriedy) triedy.Add(pTrieda);
    else
        triedy.AppendCObList(pVztah->m_lstTriedy);
    CFastObList lessons;
    // Starts from all lessons of the year, so the area can reach across classes.
    for (CHodina* pHodina : pAlgoritmus->GetRok()->m_lstHodiny) lessons.Add(pHodina);
    CPlocha* pAll = pRoot->FindOrCreatePlocha(lessons);
    CPlocha* pArea =
        pAll->FilterPlochaByObjects(pVztah->m_bVsetkyTriedy ? nullptr : &triedy, nullptr, &predmety, nullptr, 0);
    for (CObject* p : triedy) {
        auto* pTrieda = pAlgoritmus->GetHelperAs<CTriedaHelper>(p);
        if (!pTrieda) continue;
        CPlocha* pClassArea = pTrieda->GetOwnPlocha()->FilterPlochaByObjects(nullptr, nullptr, &predmety, nullptr, 0);
        // The class with the greatest need sets the limit for the whole area. If three classes
        // need 2, 3 and 2, the limit is 3.
        m_nParameter = std::max(m_nParameter, VztahAggregateMax(pClassArea, PAK_TYZDEN_TARGETSUMBOOL_HEURISTIKA, 0));
    }
    // The check runs over the lessons of all the classes together, so it can hold just when the
    // classes take these subjects at the same periods; spread out, the example above would use up
    // to 7.
    CreateCheckForNode(this, CheckTypeMaxPeriodsPerWeek, pArea, m_nParameter)
        ->SetImportance(pVztah->m_nImportance >= 0 ? pVztah->m_nImportance : ImportanceNormal);
    PrepareChecks(kVztahKeyRelations);
}

CPodmVztahPredmetyTuIstuHodinu::CPodmVztahPredmetyTuIstuHodinu(CTriedaHelper* pTrieda, CVztah* pVztah)
    : CPodmVztahTriedy(pTrieda, pVztah) {
    m_sName = "CPodmPredmetyTuIstuHodinu";
    m_sUINazov = pVztah->m_strPopis;
    const CFastObList predmety = VztahPredmety(pVztah);
    CPlocha* pArea = pTrieda->GetOwnPlocha()->FilterPlochaByObjects(nullptr, nullptr, &predmety, nullptr, 0);
    // The limit comes from the lessons themselves and falls back to 1 when the area lacks the
    // aggregate.
    CreateCheckForNode(this, CheckTypeMaxDaysSamePeriod, pArea, VztahAggregateMax(pArea, PAK_MAXDLZKA, 1))
        ->SetImportance(ImportanceNormal);
    PrepareChecks(kVztahKeyRelations);
}

// --- builders --------------------------------------------------------------------------------------------------

void AddVztahConstraintsFirstPass(CTriedaHelper* pTrieda) {
    CAlgoritmus* pAlgoritmus = pTrieda->m_pGenerator;
    if (pAlgoritmus->IsZlavaOff(kVztahKeyRelations)) return;
    // One pass per kind, in this order: 1, 0, 12, 14, 16.
    const int aOrder[] = {VztahNesmuVJedenDen, VztahNesmuZaSebou, VztahSubjectGroupsTogether, VztahPredmetyTuIstuHodinu,
                          VztahPrvaAleboPosledna};
    // The kind is the outer loop, so the constraints are created kind by kind, and within a kind
    // in the order of the relations.
    for (const int nTyp : aOrder) {
        for (CObject* p : pAlgoritmus->m_lstVztahy) {
            auto* pVztah = static_cast<CVztah*>(p);
            if (pVztah->m_nTyp != nTyp || !pVztah->CoversTrieda(pTrieda->m_pTrieda)) continue;
            // A relation with fewer than two subjects is passed over here, so it gives neither a
            // check nor a reported problem on this path.
            if (nTyp == VztahNesmuVJedenDen && pVztah->m_lstPredmety.GetCount() > 1)
                new CPodmVztahNesmuVJedenDen(pTrieda, pVztah);
            if (nTyp == VztahNesmuZaSebou) new CPodmVztahNesmuZaSebou(pTrieda, pVztah);
            if (nTyp == VztahPredmetyTuIstuHodinu) new CPodmVztahPredmetyTuIstuHodinu(pTrieda, pVztah);
            // Each division gets its own constraint, as groups run side by side just within one
            // division. A division with a single group has nothing to bring together and is
            // skipped.
            if (nTyp == VztahSubjectGroupsTogether)
                for (CObject* q : pTrieda->m_Delenia) {
                    auto* pDelenie = static_cast<CDelenieHelper*>(q);
                    if (pDelenie->m_pSkupiny && pDelenie->m_pSkupiny->m_Skupiny.GetCount() > 1)
                        new CPodmTriedaVztahSubjectGroupsTogether(pTrieda, pVztah, pDelenie);
                }
            if (nTyp == VztahPrvaAleboPosledna) new CPodmVztahPrvaAleboPosledna(pTrieda, pVztah);
        }
    }
}

void AddVztahConstraintsSecondPass(CTriedaHelper* pTrieda) {
    CAlgoritmus* pAlgoritmus = pTrieda->m_pGenerator;
    if (pAlgoritmus->IsZlavaOff(kVztahKeyRelations)) return;
    // Walks the list twice, so the must-follow constraints of the class all exist before its
    // same-day ones, however the relations are mixed in the list.
    for (const bool bZaSebou : {true, false}) {
        for (CObject* p : pAlgoritmus->m_lstVztahy) {
            auto* pVztah = static_cast<CVztah*>(p);
            if (!pVztah->CoversTrieda(pTrieda->m_pTrieda)) continue;
            const int nTyp = pVztah->m_nTyp;
            if (bZaSebou && (nTyp == VztahMusiaZaSebouAnyOrder || nTyp == VztahMusiaZaSebou))
                new CPodmVztahMusiaZaSebou(pTrieda, pVztah);
            if (!bZaSebou && (nTyp == VztahMusiaVJedenDenAnyOrder || nTyp == VztahMusiaVJedenDen))
                new CPodmVztahMusiaVJedenDen(pTrieda, pVztah);
        }
    }
}

void AddVztahDeleneConstraints(CTriedaPredmetHelper* pHelper) {
    CAlgoritmus* pAlgoritmus = pHelper->GetAlgoritmus();
    if (!pAlgoritmus || pAlgoritmus->IsZlavaOff(kVztahKeyRelations)) return;
    bool bDivided = false;
    // Looks for at least one divided lesson that has cards. Without this test a subject taught to
    // the whole class would get a constraint that finds no groups and reports a faulty definition.
    for (CObject* p : pHelper->m_Hodiny) {
        auto* pHodina = static_cast<CHodina*>(p);
        if (!pHodina->m_lstKarty.IsEmpty() && VztahIsDivided(pHodina, pHelper->m_pTrieda)) bDivided = true;
    }
    if (!bDivided) return;
    for (CObject* p : pAlgoritmus->m_lstVztahy) {
        auto* pVztah = static_cast<CVztah*>(p);
        // The relation must cover the class and name this very subject; the subject is searched in
        // the list as an object.
        if (pVztah->m_nTyp == VztahDeleneMusiaVJedenDen && pVztah->CoversTrieda(pHelper->m_pTrieda) &&
            pVztah->m_lstPredmety.Find(pHelper->m_pPredmet) >= 0)
            new CPodmVztahDeleneMusiaVJedenDen(pHelper, pVztah);
    }
}

void AddVztahSchoolConstraints(CAlgoritmus* pAlgoritmus) {
    if (pAlgoritmus->IsZlavaOff(kVztahKeyRelations)) return;
    // Coverage of classes is not tested here, because one constraint on the root helper serves the
    // whole relation and its constructor picks the classes itself.
    for (CObject* p : pAlgoritmus->m_lstVztahy) {
        auto* pVztah = static_cast<CVztah*>(p);
        if (pVztah->m_nTyp == VztahMedziPrestavkami || pVztah->m_nTyp == VztahVJedenDenViacTried)
            new CPodmVztahMedziPrestavkami(pAlgoritmus->GetRootHelper(), pVztah);
        else if (pVztah->m_nTyp == VztahPredmetyMusiaNaraz)
            new CPodmVztahPredmetyMusiaNaraz(pAlgoritmus->GetRootHelper(), pVztah);
    }
}
