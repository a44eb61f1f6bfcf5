/*
 * Builds heuristic constraints for the divisions, lessons and classes of a timetable, and reports
 * some of their errors. The Add functions test whether a heuristic applies at all and, if so,
 * create the constraint with new, without keeping the pointer. The constructors do the real work:
 * they take aggregates of an area of lessons, mostly combine them into further expression nodes
 * handed to m_lstNodes, and attach checks that watch the result against a limit. The term
 * constraint is the exception, as its base class gets the lesson's term variable and it mainly
 * shapes the error report.
 */
#include "engine/constraints/HeuristicConstraints.h"

#include <algorithm>

#include "core/Importance.h"
#include "engine/constraints/CChybaItem.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSIntegerDayShape.h"
#include "engine/expressions/CSIntegerFilter.h"
#include "engine/expressions/CSIntegerLogic.h"
#include "engine/expressions/CSIntegerShift.h"
#include "engine/expressions/CSIntegerSum.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CDelenieHelper.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CRokHelper.h"
#include "engine/model/CSkupinaHelper.h"
#include "engine/model/CTriedaHelper.h"
#include "engine/model/CUcitelHelper.h"
#include "lessons/CHodina.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "records/CUcitel.h"

IMPLEMENT_DYNAMIC(CPodmH_DelenieJednoznacnyUcitel, CPodmienkaHeuristika)
IMPLEMENT_DYNAMIC(CPodmH_KomplikovanaHodinaNatesno, CPodmienkaHeuristika)
IMPLEMENT_DYNAMIC(CPodmHodinaTermPrideleny, CPodmienkaParameterPrideleny)
IMPLEMENT_DYNAMIC(CPodmSingleCardRequired, CPodmienkaHeuristika)

namespace {

/// The smallest value of a helper's aggregate; -1 without it.
int HeuristikaAggregateMin(CMiniHelper* pHelper, int nKind) {
    CSInteger* pNode = pHelper->GetAggregate(nKind);
    return pNode ? pNode->GetMinValue() : -1;
}

/// A helper whose possible positions a week equal what it must fill.
bool HeuristikaIsSaturated(CMiniHelper* pHelper) {
    // Compares the largest possible number of positions with the smallest demand, so no position
    // is to spare when they are equal. Class helpers take their demand from a different aggregate
    // than groups and teachers. Without a positions aggregate the helper counts as not saturated;
    // a missing demand reads as -1, which an ordinary position count does not match.
    CSInteger* pPositions = pHelper->GetAggregate(PAK_TYZDEN_POZICII);
    if (!pPositions) return false;
    const int nKind = DynamicDowncast<CTriedaHelper>(pHelper) ? PAK_TYZDEN_TARGETSUMBOOL_HEURISTIKA : PAK_TYZDEN_HODIN;
    return pPositions->GetMaxValue() == HeuristikaAggregateMin(pHelper, nKind);
}

}  // namespace

// --- a division's unambiguous teacher ----------------------------------------------------------------

CPodmH_DelenieJednoznacnyUcitel::CPodmH_DelenieJednoznacnyUcitel(CDelenieHelper* pDelenie, CUcitelHelper* pUcitel)
    : CPodmienkaHeuristika(pDelenie->GetOwner()), m_pUcitel(pUcitel) {
    m_sName = "CPodmH_DelenieJednoznacnyUcitel";
    m_sUINazov = "Teacher from complementary lesson is occupied";
    CFastObList ucitelia;
    ucitelia.Add(pUcitel->m_pUcitel);
    CPlocha* pOwn = pDelenie->GetOwnPlocha();
    // The part of the division's own lessons that this teacher gives; its positions are the
    // permitted ones in the second filter below.
    CPlocha* pArea = pOwn->FilterPlochaByObjects(nullptr, &ucitelia, nullptr, nullptr, 0);
    CSInteger* pTeacherPos = pUcitel->GetAggregate(PAK_POS);
    // Leaves the constraint without any check when either input is missing; the object itself
    // still exists.
    if (!pTeacherPos || !pDelenie->m_pPosInBlok) return;
    // Two filters in a row: first the teacher's positions are limited to those of the division in
    // the block, then the positions of the teacher's own lessons in this division are taken out.
    // What remains is the teacher being busy elsewhere, and the check's limit of 0 tolerates none
    // of it.
    auto* pBusyInBlok = new CSIntegerFilter(pTeacherPos, pDelenie->m_pPosInBlok, false, &m_lstNodes);
    auto* pWrong = new CSIntegerFilter(pBusyInBlok, pArea->GetAggregate(PAK_POS), true, &m_lstNodes);
    pDelenie->AddNamedObject("ucitelNaPosInBlok", pBusyInBlok);
    pDelenie->AddNamedObject("zle", pWrong);
    CCheck* pCheck = CreateNodeCheck(this, pWrong, 0);
    pCheck->AddPlocha(pOwn);
}

void CPodmH_DelenieJednoznacnyUcitel::ReportErrors(CChybaItem& item) {
    item.AppendMessage(TranslateText("#1048") + ": " + m_pUcitel->m_pUcitel->GetName(), 0);
}

void AddDelenieTeacherHeuristics(CDelenieHelper* pDelenie) {
    CTriedaHelper* pTrieda = pDelenie->m_pTrieda;
    // With fewer than two groups there is no complementary lesson whose teacher could be occupied.
    if (pTrieda->m_bAutoBlok || pTrieda->m_bNoBlok || !pDelenie->m_pSkupiny ||
        pDelenie->m_pSkupiny->m_Skupiny.GetCount() < 2)
        return;
    // Merges the groups' lists without duplicates, so a teacher found in two groups gets one
    // constraint. The merged list stays in the division, but the loop below creates constraints on
    // every call, so a second call would double them.
    for (CObject* p : pDelenie->m_pSkupiny->m_Skupiny)
        pDelenie->m_JednoznacnyUcitelia.AppendUnique(static_cast<CSkupinaHelper*>(p)->m_JednoznacnyUcitelia);
    for (CObject* p : pDelenie->m_JednoznacnyUcitelia)
        if (auto* pUcitel = DynamicDowncast<CUcitelHelper>(p)) new CPodmH_DelenieJednoznacnyUcitel(pDelenie, pUcitel);
}

// --- a lesson with little room -------------------------------------------------------------------------

CPodmH_KomplikovanaHodinaNatesno::CPodmH_KomplikovanaHodinaNatesno(CHodinaHelper* pHodina, const CFastObList& saturated)
    : CPodmienkaHeuristika(pHodina), m_lstSaturated(saturated) {
    m_sName = "CPodmH_KomplikovanaHodinaNatesno";
    m_sUINazov = "No free position for this lesson.";
    CFastObList lessons;
    // Gathers the lessons that compete with this one. A lesson can belong to several saturated
    // helpers, so it is added once, and the lesson itself is left out because its periods are
    // subtracted from the limit instead.
    for (CObject* p : saturated)
        for (CObject* q : static_cast<CMiniHelper*>(p)->m_Hodiny)
            if (q != pHodina->m_pHodina) lessons.AddUnique(q);
    CPlocha* pArea = pHodina->GetAlgoritmus()->GetRootHelper()->FindOrCreatePlocha(lessons);
    CSInteger* pPositions = pArea->GetAggregate(PAK_TYZDEN_POZICII);
    // The competing lessons may use the area's positions less the periods this lesson needs: with
    // 30 positions and a lesson of 3 periods the limit is 27. The max with 0 matters because a
    // missing aggregate reads as -1 and would otherwise raise the limit by one.
    const int nLimit =
        (pPositions ? pPositions->GetMaxValue() : 0) - std::max(0, HeuristikaAggregateMin(pHodina, PAK_TYZDEN_HODIN));
    CreateCheckForNode(this, CheckTypeMaxPeriodsPerWeek, pArea, nLimit)->SetImportance(ImportanceHigh);
}

void AddKomplikovanaHodinaHeuristic(CHodinaHelper* pHodina) {
    // The heuristic is opt-in: it runs only for subjects whose custom field of this name is
    // exactly "1".
    if (!pHodina->m_pPredmet || pHodina->m_pPredmet->GetCustomFieldValue("CPodmH_KomplikovanaHodinaNatesno") != "1")
        return;
    if (pHodina->m_nCount < 3) return;
    CFastObList saturated;
    // Groups go in first, then the other membership helpers, then the teachers. AddUnique keeps a
    // helper reached twice from counting twice towards the minimum of two below.
    for (CObject* p : pHodina->m_MembershipHelpers)
        if (DynamicDowncast<CSkupinaHelper>(p) && HeuristikaIsSaturated(static_cast<CMiniHelper*>(p)))
            saturated.AddUnique(p);
    for (CObject* p : pHodina->m_MembershipHelpers)
        if (!DynamicDowncast<CSkupinaHelper>(p) && HeuristikaIsSaturated(static_cast<CMiniHelper*>(p)))
            saturated.AddUnique(p);
    for (CObject* p : pHodina->m_UcitelHelpers)
        if (HeuristikaIsSaturated(static_cast<CMiniHelper*>(p))) saturated.AddUnique(p);
    if (saturated.GetCount() < 2) return;
    new CPodmH_KomplikovanaHodinaNatesno(pHodina, saturated);
}

// --- single free periods of the block ------------------------------------------------------------------------

namespace {

/// The class's lessons of single-period cards (bSingle) or of longer cards.
CFastObList HeuristikaLessonsByLength(const CTriedaHelper* pTrieda, bool bSingle) {
    CFastObList out;
    // A length of zero or less marks single-period cards, so each lesson falls into exactly one of
    // the two lists.
    for (CObject* p : pTrieda->m_Hodiny)
        if ((static_cast<CHodina*>(p)->m_nLength <= 0) == bSingle) out.Add(p);
    return out;
}

}  // namespace

CPodmSingleCardRequired::CPodmSingleCardRequired(CTriedaHelper* pTrieda, CPlocha* pSingle, CPlocha* pOther)
    : CPodmienkaHeuristika(pTrieda), m_pTrieda(pTrieda) {
    m_sName = "CPodmSingleCardRequired";
    SetUINameId("#3502");
    std::vector<std::vector<CPlocha*>> groups;
    // Each resulting row holds the group's areas in the order passed here: all lessons,
    // single-period lessons, longer lessons. The indexes 0, 1 and 2 below depend on that order. If
    // the partition fails, the constraint has no checks.
    if (!pTrieda->PartitionAreasByGroups({pTrieda->GetOwnPlocha(), pSingle, pOther}, groups)) return;
    const std::string strPrefix = "CPodmSingleCardRequired.";
    auto* pNotMaxVyuc = new CSIntegerNot(pTrieda->m_pMaxVyuc, &m_lstNodes);
    pTrieda->AddNamedObject(strPrefix + "notMaxVyuc", pNotMaxVyuc);
    // Moves the mark from the period after the big break to the period before it: a break before
    // period 4 gives a left edge at 3, while the unshifted node gives a right edge at 4. This node
    // and the negated window do not depend on the group, so all groups share them.
    auto* pBeforeBreak = new CSIntegerHodinaShift(pTrieda->m_pVelkaPrestavkaPredHodinou, -1, &m_lstNodes);
    for (const std::vector<CPlocha*>& group : groups) {
        CPlocha* pG = group[0];
        CPlocha* pS = group[1];
        CPlocha* pO = group[2];
        // Edges: a period after which the group cannot go on (left), before which it cannot start (right).
        auto* pLeft = new CSIntegerSumBoolH(&m_lstNodes);
        pLeft->BindAndAddSource(pNotMaxVyuc);
        pLeft->AddSource(pBeforeBreak);
        pLeft->AddSource(pG->GetAggregate(PAK_LASTPOS));
        auto* pRight = new CSIntegerSumBoolH(&m_lstNodes);
        pRight->BindAndAddSource(pNotMaxVyuc);
        pRight->AddSource(pTrieda->m_pVelkaPrestavkaPredHodinou);
        pRight->AddSource(pG->GetAggregate(PAK_FIRSTPOS));
        // A free period inside the teaching window with an edge just before and just after it.
        auto* pEnclosed =
            new CSIntegerOperator(new CSIntegerHodinaShift(pLeft, 1, &m_lstNodes), false,
                                  new CSIntegerHodinaShift(pRight, -1, &m_lstNodes), false, true, &m_lstNodes);
        auto* pFree =
            new CSIntegerOperator(pG->GetAggregate(PAK_POS), true, pTrieda->m_pMaxVyuc, false, true, &m_lstNodes);
        auto* pSingleGap = new CSIntegerOperator(pEnclosed, false, pFree, false, true, &m_lstNodes);
        auto* pInBlok = new CSIntegerOperator(pSingleGap, false, pTrieda->m_pBlok, false, true, &m_lstNodes);
        CSInteger* pUncovered =
            new CSIntegerOperator(pInBlok, false, pS->GetAggregate(PAK_POS), true, true, &m_lstNodes);
        CSInteger* pLocked = pO->GetAggregate(PAK_LOCKEDPOS);
        // Locked positions of the longer lessons are excluded, and the extra filter node is built
        // only when there can be any.
        if (pLocked && pLocked->GetMaxValue() > 0)
            pUncovered = new CSIntegerFilter(pUncovered, pLocked, true, &m_lstNodes);
        pTrieda->AddNamedObject(strPrefix + "left", pLeft);
        pTrieda->AddNamedObject(strPrefix + "right", pRight);
        pTrieda->AddNamedObject(strPrefix + "single", pSingleGap);
        pTrieda->AddNamedObject(strPrefix + "singleVBloku", pInBlok);
        pTrieda->AddNamedObject(strPrefix + "nezakryteSingle", pUncovered);
        auto* pWeek = new CSIntegerSumW(&m_lstNodes);
        pWeek->BindAndAddSource(pUncovered);
        auto* pCheck = new CCheck(this);
        // The group's unplaced aggregate, where it exists, is watched together with the weekly
        // count of uncovered periods; otherwise the count stands alone. The limit is 0 in both
        // cases.
        if (CSInteger* pUnplaced = pG->GetAggregate(PAK_TYZDEN_MAXNEUMIESTNENYCH))
            pCheck->WatchSumOf(pWeek, pUnplaced, 0);
        else
            pCheck->WatchNode(pWeek, 0);
        pCheck->AddPlocha(pTrieda->GetOwnPlocha());
        // The check works on a weekly total, which no longer tells where the gaps are, so the node
        // per period is the one set to be shown.
        pCheck->m_pShownNode = pUncovered;
    }
}

void AddSingleCardRequired(CTriedaHelper* pTrieda) {
    // The constructor uses m_pMaxVyuc and m_pBlok without testing them, so this test must come
    // before it.
    if (pTrieda->m_bNoBlok || pTrieda->m_pTrieda->m_bLunch || !pTrieda->m_pMaxVyuc || !pTrieda->m_pBlok) return;
    CPlocha* pOwn = pTrieda->GetOwnPlocha();
    CPlocha* pSingle = pOwn->GetSubPlocha(HeuristikaLessonsByLength(pTrieda, true));
    CPlocha* pOther = pOwn->GetSubPlocha(HeuristikaLessonsByLength(pTrieda, false));
    if (pOther->m_Hodiny.IsEmpty()) return;
    std::vector<CPlocha*> groups;
    if (!pTrieda->PartitionAreaByGroups(pSingle, groups)) return;
    // Takes the largest weekly number of single periods that any one group can have; a single
    // group above the limit rules out the constraint for the whole class.
    int c = 0;
    for (CPlocha* p : groups)
        if (CSInteger* pHodin = p->GetAggregate(PAK_TYZDEN_HODIN)) c = std::max(c, pHodin->GetMaxValue());
    const int m = pTrieda->m_pMaxInBlokMaxW ? pTrieda->m_pMaxInBlokMaxW->GetMaxValue() : 0;
    // The limit is half the weekly maximum in the block, but at least 12: a maximum of 30 gives
    // 15, while 20 gives 12 rather than 10. A missing maximum counts as 0 and also gives 12.
    const int e = m / 2 > 11 ? m / 2 : 12;
    if (c <= e) new CPodmSingleCardRequired(pTrieda, pSingle, pOther);
}

// --- the lesson's term ------------------------------------------------------------------------------------

CPodmHodinaTermPrideleny::CPodmHodinaTermPrideleny(CHodinaHelper* pHodina)
    : CPodmienkaParameterPrideleny(pHodina, pHodina->m_pTermVariable), m_pHodina(pHodina) {
    m_sName = "CPodmHodinaTermPrideleny";
    SetUINameId("#3327");
    m_bDetailedReport = false;
}

void CPodmHodinaTermPrideleny::ReportErrors(CChybaItem& item) {
    // However many checks there are, the lesson gets one row, marked as violated if at least one
    // check is unsatisfied. With no checks the row is still added, unmarked.
    bool bViolated = false;
    for (CObject* p : m_lstChecks) bViolated = bViolated || !static_cast<CCheck*>(p)->IsSatisfied();
    item.AddRowForObject(m_pHodina, nullptr, nullptr, nullptr, bViolated);
}
