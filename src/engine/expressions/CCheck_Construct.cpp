// CreateCheck: the network of each built-in check type over its areas' aggregates.

#include <algorithm>
#include <initializer_list>

#include "engine/expressions/CCheck.h"
#include "engine/expressions/CCheckConstruct.h"
#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSInteger.h"
#include "engine/expressions/CSIntegerCurriculum.h"
#include "engine/expressions/CSIntegerEdge.h"
#include "engine/expressions/CSIntegerFilter.h"
#include "engine/expressions/CSIntegerGap.h"
#include "engine/expressions/CSIntegerLogic.h"
#include "engine/expressions/CSIntegerMinMax.h"
#include "engine/expressions/CSIntegerSum.h"

// The duplicate test is made here alone; the list is public, and a direct push_back would skip it.
// Adding key 6 twice leaves one entry, and keys stay in the order of their first adding.
void CZlavaKeyList::AddZlavaKey(int nKey) {
    if (!HasZlavaKey(nKey)) m_lstZlavaKeys.push_back(nKey);
}

bool CZlavaKeyList::HasZlavaKey(int nKey) const {
    return std::find(m_lstZlavaKeys.begin(), m_lstZlavaKeys.end(), nKey) != m_lstZlavaKeys.end();
}

namespace {

/// Builds the network of one check. Every node goes into the constraint's node list.
class CCheckBuilder {
public:
    // Gathers the operands once, so that the shape methods need no access checks of their own.
    // Areas A and B are null when the list is too short, and Agg turns that into a null aggregate,
    // which makes the type stop before a body is watched.
    CCheckBuilder(CCheck& check, int nLimit) : m_check(check), m_nLimit(nLimit) {
        m_pNodes = check.m_pPodmienka ? &check.m_pPodmienka->m_lstNodes : nullptr;
        m_pA = check.m_Plochy.GetCount() > 0 ? static_cast<CPlocha*>(check.m_Plochy.GetAt(0)) : nullptr;
        m_pB = check.m_Plochy.GetCount() > 1 ? static_cast<CPlocha*>(check.m_Plochy.GetAt(1)) : nullptr;
        m_pOwn = check.m_pPlocha;
        // The first area supplies the school's figures; without an area the check's own generator
        // is tried, and the cast gives null if it is of another kind. The generator that nodes
        // attach to is chosen the other way round: the check's first, the area's only as a
        // substitute.
        m_pAlgoritmus = m_pA ? m_pA->m_pAlgoritmus : dynamic_cast<CPlochaAlgoritmus*>(check.m_pAlgoritmus);
        m_pGenerator = check.m_pAlgoritmus ? static_cast<CAlgoritmusBase*>(check.m_pAlgoritmus) : m_pAlgoritmus;
        if (m_pAlgoritmus) m_pPool = m_pAlgoritmus->GetEkvivalenciaPool();
        if (!m_pPool && m_pGenerator) m_pPool = m_pGenerator->GetEkvivalenciaPool();
    }

    void Build(int nTyp);

private:
    // --- operands ------------------------------------------------------------------------
    static CSInteger* Agg(CPlocha* pPlocha, int nKind) { return pPlocha ? pPlocha->GetAggregate(nKind) : nullptr; }
    // Taking const void* lets one list mix areas and nodes. The types test their operands with it
    // before they watch anything, so a missing operand leaves the check without body rather than
    // with half a network.
    static bool All(std::initializer_list<const void*> operands) {
        return std::all_of(operands.begin(), operands.end(), [](const void* p) { return p != nullptr; });
    }

    // The uses below read the node as value minus limit minus constant, a null limit counting as
    // 0. Last 6 and first 2 with constant -1 give 5, the periods from 2 to 6 inclusive.
    CSInteger* Threshold(CSInteger* pValue, CSInteger* pLimit, int nConstant) {
        return new CSIntegerThreshold(pValue, pLimit, nConstant, m_pNodes);
    }
    // Filter 0 keeps the value where the condition holds, filter 1 where it does not; the
    // A-without-B types use the second form.
    CSInteger* Filter(CSInteger* pValue, CSInteger* pCondition, int nFilter) {
        return new CSIntegerFilter(pValue, pCondition, nFilter != 0, m_pNodes);
    }
    // With bBool the source counts only as present or absent, so the result is the factor or 0;
    // without it the source's amount is multiplied.
    CSInteger* Mul(CSInteger* pSource, int nFactor, bool bBool) {
        return new CSIntegerConstantMultiply(pSource, nFactor, bBool, m_pNodes);
    }
    // Only the left operand can be negated, so a caller that needs "not X and Y" must pass X
    // first.
    CSInteger* And(CSInteger* pLeft, bool bNegLeft, CSInteger* pRight) {
        return new CSIntegerOperator(pLeft, bNegLeft, pRight, false, true, m_pNodes);
    }
    CSInteger* Const(int nLevel, int nValue) {
        if (nLevel == STypD) return CreateConstantD(m_pPool, nValue, m_pNodes);
        if (nLevel == STypW) return CreateConstantW(m_pPool, nValue, m_pNodes);
        return new CSIntegerConstant(m_pPool, nLevel, nValue, m_pNodes);
    }
    // A sum starts without sources and so has no operand to take its calendar from; it is attached
    // here, before the callers add the first source.
    CSIntegerSum* Sum(int nLevel) {
        auto* pSum = new CSIntegerSum(nLevel, m_pNodes);
        Attach(pSum);
        return pSum;
    }
    CSIntegerSumBool* SumBool(int nLevel) {
        auto* pCount = new CSIntegerSumBool(nLevel, m_pNodes);
        Attach(pCount);
        return pCount;
    }
    CSIntegerSumBool* SumBoolOf(int nLevel, CSInteger* pSource) {
        CSIntegerSumBool* pCount = SumBool(nLevel);
        pCount->AddSource(pSource);
        return pCount;
    }
    // Without a generator the node still gets the pool, which is enough to know its dimensions.
    void Attach(CSInteger* pNode) {
        if (m_pGenerator)
            pNode->SetAlgoritmus(m_pGenerator);
        else
            pNode->BindPool(m_pPool);
    }

    // --- calendar figures ----------------------------------------------------------------
    int DaysPerWeek() const { return m_pPool ? m_pPool->GetDim(STypD) : 1; }
    int DaysIn(int nLevel) const { return m_pPool ? m_pPool->GetUnitsBetween(nLevel, STypD) : 1; }
    int FirstPeriod() const { return m_pAlgoritmus ? m_pAlgoritmus->GetFirstPeriodIndex() : 0; }
    int LastPeriod() const { return m_pAlgoritmus ? m_pAlgoritmus->GetLastPeriodIndex() : 0; }
    /// The shortest and longest period in minutes over the positions in use (from 1000 and 1).
    void PeriodMinutes(int& nShortest, int& nLongest) const;

    // --- shapes shared by several types ----------------------------------------------------
    void WatchCount(CSInteger* pNode, int nMax) {
        // A null node is accepted so that a case can pass an aggregate straight in; the check then
        // stays without body and its relaxation bound is not touched.
        if (!pNode) return;
        m_check.WatchNode(pNode, m_nLimit);
        m_check.m_nMaxRelaxation = nMax;
    }
    // The types that come here require a minimum: pLimit is the amount pCount has to reach, and
    // pUnplaced is what cards not placed yet may still contribute to it.
    void WatchExcess(CSInteger* pCount, CSInteger* pLimit, CSInteger* pUnplaced, int nMax) {
        m_check.WatchExcess(pCount, pLimit, pUnplaced);
        m_check.m_nMaxRelaxation = nMax;
    }
    /// Filter(Const(level, limit), condition, 0): the limit where the condition holds.
    CSInteger* LimitWhere(int nLevel, CSInteger* pCondition) { return Filter(Const(nLevel, m_nLimit), pCondition, 0); }
    /// Body = SumW + t - unplaced, watched with 0; output t.
    void WatchWeeklyAfterUnplaced(CSInteger* t, CSInteger* pUnplaced, int nMax) {
        // The week sum no longer tells which position is at fault, so t itself is kept as the
        // output. Cards not placed yet are taken off because they may still fill the shortfall: 3
        // missing with 2 unplaced leaves 1.
        CSIntegerSum* pBody = Sum(STypW);
        pBody->AddSource(t);
        pBody->AddNegativeSource(pUnplaced);
        SetOutput(t, 0);
        m_check.WatchNode(pBody, 0);
        m_check.m_nMaxRelaxation = nMax;
    }
    void SetOutput(CSInteger* pNode, int nThreshold) {
        m_check.m_pOutput = pNode;
        m_check.m_nOutputThreshold = nThreshold;
    }
    /// Empty periods inside the day's span at level L, less the limit (21-23, 72-75).
    void BuildGapCount(int nLevel, CSInteger* pFirst, CSInteger* pLast, int nMax);
    /// Every area's aggregate counted at a level (33-35).
    void BuildSetCount(int nLevel, int nKind, bool bPlacement);
    void BuildWrongOrder(int nTyp);
    void BuildTogether(int nTyp);
    void BuildGapsFromFirstPeriod();

    CCheck& m_check;
    int m_nLimit;
    CFastObList* m_pNodes = nullptr;
    CPlocha* m_pA = nullptr;
    CPlocha* m_pB = nullptr;
    CPlocha* m_pOwn = nullptr;
    CPlochaAlgoritmus* m_pAlgoritmus = nullptr;
    CAlgoritmusBase* m_pGenerator = nullptr;
    CSIEkvivalenciaPool* m_pPool = nullptr;
};

// The results serve as conversion factors between periods and minutes. Without lengths or a pool,
// or when no position qualifies, they stay at 1000 and 1, so the shortest may then exceed the
// longest and callers must not assume an order.
void CCheckBuilder::PeriodMinutes(int& nShortest, int& nLongest) const {
    nShortest = 1000;
    nLongest = 1;
    if (!m_pAlgoritmus || !m_pAlgoritmus->m_pDlzkaPozicii || !m_pPool) return;
    const CSInteger* pLength = m_pAlgoritmus->m_pDlzkaPozicii;
    const CSInteger* pInUse = m_pAlgoritmus->m_pPozicie;
    const int nFirst = FirstPeriod();
    const int nLast = LastPeriod();
    for (int p = 0; p < m_pPool->GetPositionCount(); ++p) {
        const int h = m_pPool->GetCoord(STypH, p);
        // Positions outside the school's period range or not in use would distort both extremes. A
        // missing in-use node means that all positions in the range count.
        if (h < nFirst || h > nLast || (pInUse && pInUse->GetValue(p) < 1)) continue;
        // A length of 0 or less is raised to 1, so that a factor derived from it never cancels the
        // unplaced cards.
        const int v = std::max(pLength->GetValue(p), 1);
        nShortest = std::min(nShortest, v);
        nLongest = std::max(nLongest, v);
    }
}

// Gaps are the span from first to last minus the occupied periods, added up over the level. A day
// with first 1, last 6 and four occupied periods has 6 - 4 = 2 gaps; with limit 1 the sum is 1.
// The callers choose the two ends, so an allowed position may stand in for a lesson.
void CCheckBuilder::BuildGapCount(int nLevel, CSInteger* pFirst, CSInteger* pLast, int nMax) {
    CSInteger* pDays = Agg(m_pA, PAK_DEN_SUMBOOL);
    if (!All({pFirst, pLast, pDays})) return;
    CSIntegerSum* pGaps = Sum(nLevel);
    pGaps->AddSource(Threshold(pLast, pFirst, -1));
    pGaps->AddNegativeSource(pDays);
    // The limit is part of the sum, not a threshold of the watch. Limits 0 and -1 add no constant
    // and thus both permit no gap.
    if (m_nLimit >= 1) pGaps->AddNegativeSource(Const(nLevel, m_nLimit));
    pGaps->m_bNoLowerViaNegative = true;
    m_check.WatchAfterUnplaced(pGaps, m_pA);
    m_check.m_nMaxRelaxation = nMax;
}

// Counts how many areas are present in each unit of the level. All aggregates are collected before
// the body is created, so one missing aggregate ends the build with no partly filled count.
void CCheckBuilder::BuildSetCount(int nLevel, int nKind, bool bPlacement) {
    CFastObList sources;
    for (CObject* p : m_check.m_Plochy) {
        CSInteger* pNode = Agg(static_cast<CPlocha*>(p), nKind);
        if (!pNode) return;
        sources.Add(pNode);
    }
    if (sources.IsEmpty()) return;
    CSIntegerSumBool* pBody = SumBool(nLevel);
    for (CObject* p : sources) pBody->AddSource(static_cast<CSInteger*>(p));
    m_check.WatchNode(pBody, m_nLimit);
    if (bPlacement) m_check.RegisterWithHelpers();
    // No more than all areas can be counted at once, so the excess cannot pass their number less
    // the limit: five areas with limit 2 give 3. At least 1 is kept so that the check can still be
    // relaxed.
    m_check.m_nMaxRelaxation = std::max(1, m_check.m_Plochy.GetCount() - m_nLimit);
}

// The two areas have to belong to the same helper and cover the same positions, because the
// unplaced cards are read from one area that joins their lessons. Adding up the two separate
// counts would count a lesson belonging to both areas twice.
void CCheckBuilder::BuildWrongOrder(int nTyp) {
    CPlocha* pUnion = nullptr;
    if (m_pA && m_pB && m_pA->m_pHelper && m_pA->m_pHelper == m_pB->m_pHelper) {
        // Two masks may be different objects and still match, so their values are compared; one
        // mask present and the other absent is a mismatch.
        const bool bSameMask = (!m_pA->m_pMask && !m_pB->m_pMask) ||
                               (m_pA->m_pMask && m_pB->m_pMask && m_pA->m_pMask->HasSameValues(m_pB->m_pMask));
        if (bSameMask) {
            CFastObList lessons(m_pA->m_Hodiny);
            for (CObject* p : m_pB->m_Hodiny)
                if (!lessons.Contains(p)) lessons.Add(p);
            // The mask of A can stand for both, as the masks were found equal above. The result
            // may be null, which the operand test below catches.
            pUnion = m_pA->m_pHelper->FindPlochaWithMask(lessons, m_pA->m_pMask);
        }
    }
    CSInteger* pPosA = Agg(m_pA, PAK_POS);
    CSInteger* pPosB = Agg(m_pB, PAK_POS);
    CSInteger* pUnplaced = Agg(pUnion, PAK_TYZDEN_MAXNEUMIESTNENYCH);
    if (!All({pUnion, pPosA, pPosB, pUnplaced})) {
        // The key list is a second base of the constraint beside CPodmienkaBase, so only a dynamic
        // cast can reach it. A null constraint or one without keys gives null, and the check is
        // then left without body and without a key.
        if (auto* pKeys = dynamic_cast<CZlavaKeyList*>(m_check.m_pPodmienka)) pKeys->AddZlavaKey(kZlavaKeyWrongOrder);
        return;
    }
    CSInteger* pWrong = new CSIntegerZlePoSebe(pPosA, pPosB, nTyp == CheckTypeSetsInOrder ? 1 : 0, m_pNodes);
    // Wrong places are counted per day and then set against the joined unplaced count; a limit of
    // -1 is treated as 0.
    m_check.WatchSumOf(SumBoolOf(STypD, pWrong), pUnplaced, std::max(m_nLimit, 0));
    m_check.m_nMaxRelaxation = 6;
}

// For each area, counts the units where some other area is present and this one is not, less its
// own unplaced cards, and watches the worst area. With A at periods 1 and 2 and B at period 1, B
// lacks one; a single unplaced card of B brings that to 0. The unit is a period or a day,
// depending on the type.
void CCheckBuilder::BuildTogether(int nTyp) {
    const int nLevel = nTyp == CheckTypeTogether ? STypH : STypD;
    const int nKind = nTyp == CheckTypeTogether ? PAK_POS : PAK_DEN_SUM;
    std::vector<CSInteger*> own;
    std::vector<CSInteger*> unplaced;
    for (CObject* p : m_check.m_Plochy) {
        own.push_back(Agg(static_cast<CPlocha*>(p), nKind));
        unplaced.push_back(Agg(static_cast<CPlocha*>(p), PAK_TYZDEN_MAXNEUMIESTNENYCH));
        // The aggregates of all areas are needed before any node is built, since every area is
        // compared with all the others.
        if (!own.back() || !unplaced.back()) return;
    }
    if (own.empty()) return;
    CFastObList perArea;
    for (std::size_t i = 0; i < own.size(); ++i) {
        CFastObList others;
        for (std::size_t j = 0; j < own.size(); ++j)
            if (j != i) others.Add(own[j]);
        CSInteger* pOthers = CreateMaxNode(m_pPool, nLevel, others, m_pNodes);
        // The negation falls on the area itself: the node is 1 where the area is absent while the
        // maximum of the others is positive.
        CSInteger* pAlone = And(own[i], true, pOthers);
        auto* pSum = new CSIntegerSum(STypW, m_pNodes);
        // This sum bypasses the usual attaching and takes its pool from its operand; it must be
        // bound before the sources are added.
        pSum->BindPool(pAlone->GetPool());
        pSum->AddSource(pAlone);
        pSum->AddNegativeSource(unplaced[i]);
        perArea.Add(pSum);
    }
    // The maximum rather than the total is watched, so several areas that each lack one unit are
    // no worse than a single one.
    m_check.WatchNode(CreateMaxNode(m_pPool, STypW, perArea, m_pNodes), std::max(m_nLimit, 0));
    m_check.m_nMaxRelaxation = 10;
}

// Counts gaps from the start of the school day instead of from the first lesson. With first period
// 0, a day whose lessons run from 3 to 6 with three periods occupied gives 7 - 3 = 4; limit 1
// leaves 3, and the late start takes off one more, leaving 2.
void CCheckBuilder::BuildGapsFromFirstPeriod() {
    CSInteger* pFirst = Agg(m_pA, PAK_DEN_PRVAHODINA);
    CSInteger* pLast = Agg(m_pA, PAK_DEN_POSLEDNAHODINA);
    CSInteger* pWeekPeriods = Agg(m_pA, PAK_TYZDEN_SUMBOOL);
    CSInteger* pDays = Agg(m_pA, PAK_DEN_SUMBOOL);
    CSInteger* pUnplaced = Agg(m_pA, PAK_TYZDEN_MAXNEUMIESTNENYCH);
    if (!All({pFirst, pLast, pWeekPeriods, pDays, pUnplaced})) return;
    // The days of the week whose first lesson lies after period index 2.
    CSInteger* pLateDays = SumBoolOf(STypW, Filter(Threshold(pFirst, nullptr, 2), pDays, 0));
    CSIntegerSum* pGaps = Sum(STypW);
    // The constant is one below the first period so that this period is itself counted: last 6
    // with first period 0 gives 7.
    pGaps->AddSource(Threshold(pLast, nullptr, FirstPeriod() - 1));
    pGaps->AddNegativeSource(pWeekPeriods);
    pGaps->AddNegativeSource(Const(STypW, m_nLimit));
    // The factor 1 in boolean form takes off one per week that has a late day, however many late
    // days it has.
    pGaps->AddNegativeSource(Mul(pLateDays, 1, true));
    m_check.WatchSumOf(pGaps, pUnplaced, 0);
    m_check.m_nMaxRelaxation = 10;
}

void CCheckBuilder::Build(int nTyp) {
    // Bounds the relaxation of several types: a minimum of n can be missed by at most n. It is
    // never below 1, even for limit -1.
    const int nQ = std::max(m_nLimit, 1);
    CPlocha* A = m_pA;
    CPlocha* B = m_pB;
    auto weekUnplaced = [&](CPlocha* p) { return Agg(p, PAK_TYZDEN_MAXNEUMIESTNENYCH); };
    switch (nTyp) {
    case CheckTypeMaxCardsAtAllowed:
    case CheckTypeMaxCardsAtAllowedByCards: {
        CSInteger* pPos = Agg(A, PAK_POS);
        CSInteger* pBase = nTyp == CheckTypeMaxCardsAtAllowed ? Agg(A, PAK_IBAPOZICIE) : pPos;
        CSInteger* pUnplaced = weekUnplaced(A);
        if (!All({pPos, pBase, pUnplaced})) return;
        // The scaled base is the value and the cards are the limit, so the node is positive where
        // fewer cards lie than the limit asks: limit 3 with one card gives 2. One type asks this
        // of the allowed positions, the other only of positions that already hold a card.
        WatchWeeklyAfterUnplaced(Threshold(Mul(pBase, m_nLimit, true), pPos, 0), pUnplaced, 10);
        return;
    }
    case CheckTypeMaxCardsAtPosition:
        if (CSInteger* pPos = Agg(A, PAK_POS)) {
            WatchCount(pPos, 10);
            // The check judges single positions, so it is also registered for the placement test,
            // as are the time-off type and the sets-per-period type.
            m_check.RegisterWithHelpers();
        }
        return;
    case CheckTypeMinPeriodsPerLessonDay:
    case CheckTypeMinPeriodsPerDay:
    case CheckTypeMinPeriodsPerLessonDayIfAllowed: {
        CSInteger* pDays = Agg(A, PAK_DEN_SUMBOOL);
        CSInteger* pUnplaced = weekUnplaced(A);
        CSInteger* pSum = Agg(A, PAK_DEN_SUM);
        // The type that looks at lesson days alone needs no count of allowed positions; the sum
        // takes its place so that the operand test does not fail on an aggregate it never uses.
        CSInteger* pPositions = nTyp == CheckTypeMinPeriodsPerLessonDay ? pSum : Agg(A, PAK_DEN_POZICII);
        if (!All({pDays, pUnplaced, pSum, pPositions})) return;
        // The condition selects the days on which the minimum applies: days with lessons, days
        // with enough allowed positions, or days with both. The constant limit - 1 makes "enough"
        // start at the limit itself: with limit 3, three positions give 1 and two do not qualify.
        CSInteger* pCondition = pSum;
        if (nTyp == CheckTypeMinPeriodsPerDay) pCondition = Threshold(pPositions, nullptr, m_nLimit - 1);
        if (nTyp == CheckTypeMinPeriodsPerLessonDayIfAllowed)
            pCondition = And(Threshold(pPositions, nullptr, m_nLimit - 1), false, pSum);
        WatchExcess(pDays, LimitWhere(STypD, pCondition), pUnplaced, 10);
        return;
    }
    case CheckTypeMaxPeriodsPerDay: WatchCount(Agg(A, PAK_DEN_SUMBOOL), 10); return;
    case CheckTypeMaxPeriodsPerWeek: WatchCount(Agg(A, PAK_TYZDEN_SUMBOOL), 20); return;
    case CheckTypeMinPeriodsPerLessonWeek:
    case CheckTypeMinPeriodsPerWeek:
    case CheckTypeMinDaysPerLessonWeek:
    case CheckTypeMinDaysPerLessonTerm:
    case CheckTypeMinDaysPerWeek:
    case CheckTypeMinDaysPerTerm: {
        const bool bTerm = nTyp == CheckTypeMinDaysPerLessonTerm || nTyp == CheckTypeMinDaysPerTerm;
        const int nLevel = bTerm ? STypT : STypW;
        // The comparison relies on the numbering: the two types that count periods must stay below
        // the four of this case that count days.
        CSInteger* pCount = Agg(A, nTyp <= CheckTypeMinPeriodsPerWeek ? PAK_TYZDEN_SUMBOOL
                                   : bTerm                            ? PAK_TERM_SUMBOOLDNI
                                                                      : PAK_TYZDEN_SUMBOOLDNI);
        const bool bByPositions =
            nTyp == CheckTypeMinPeriodsPerWeek || nTyp == CheckTypeMinDaysPerWeek || nTyp == CheckTypeMinDaysPerTerm;
        // By positions, the minimum is demanded of every unit that has allowed positions, even an
        // empty one; otherwise only of units that already contain lessons.
        CSInteger* pCondition = Agg(A, bByPositions ? (bTerm ? PAK_TERM_POZICII : PAK_TYZDEN_POZICII)
                                                    : (bTerm ? PAK_TERM_SUM : PAK_TYZDEN_SUM));
        CSInteger* pUnplaced = Agg(A, bTerm ? PAK_TERM_MAXNEUMIESTNENYCH : PAK_TYZDEN_MAXNEUMIESTNENYCH);
        if (!All({pCount, pCondition, pUnplaced})) return;
        WatchExcess(pCount, LimitWhere(nLevel, pCondition), pUnplaced, nQ);
        return;
    }
    case CheckTypeMaxFirstPeriodsPerWeek:
    case CheckTypeMaxLastPeriodsPerWeek: {
        CSInteger* pEdge = Agg(A, nTyp == CheckTypeMaxFirstPeriodsPerWeek ? PAK_FIRSTPOS : PAK_LASTPOS);
        if (pEdge) WatchCount(SumBoolOf(STypW, pEdge), 20);
        return;
    }
    case CheckTypeMaxDaysPerWeek:
        // A week of five days with limit 3 can be exceeded by 2 at most.
        WatchCount(Agg(A, PAK_TYZDEN_SUMBOOLDNI), std::max(1, DaysPerWeek() - m_nLimit));
        return;
    case CheckTypeMaxPeriodsPerTerm: WatchCount(Agg(A, PAK_TERM_SUMBOOL), 20); return;
    case CheckTypeMaxDaysPerTerm:
        WatchCount(Agg(A, PAK_TERM_SUMBOOLDNI), std::max(1, DaysIn(STypT) - m_nLimit));
        return;
    case CheckTypeMaxGapsPerDay:
    case CheckTypeMaxGapsPerWeek:
    case CheckTypeMaxGapsPerTerm: {
        const int nLevel = nTyp == CheckTypeMaxGapsPerDay ? STypD : nTyp == CheckTypeMaxGapsPerWeek ? STypW : STypT;
        BuildGapCount(nLevel, Agg(A, PAK_DEN_PRVAHODINA), Agg(A, PAK_DEN_POSLEDNAHODINA),
                      std::max(1, (LastPeriod() - FirstPeriod() - 1) * DaysIn(nLevel)));
        return;
    }
    case CheckTypeMaxEmptyDaysInWeek:
    case CheckTypeMaxEmptyDaysInTerm:
    case CheckTypeMaxEmptyWeeksInYear: {
        static constexpr int kCount[] = {PAK_TYZDEN_SUMBOOLDNI, PAK_TERM_SUMBOOLDNI, PAK_ROK_SUMBOOLTYZDNOV};
        static constexpr int kSpan[] = {PAK_TYZDEN_DNOVYRANGE, PAK_TERM_DNOVYRANGE, PAK_ROK_TYZDNOVYRANGE};
        static constexpr int kUnplaced[] = {PAK_TYZDEN_MAXNEUMIESTNENYCH, PAK_TERM_MAXNEUMIESTNENYCH,
                                            PAK_ROK_MAXNEUMIESTNENYCH_TYZDNOV};
        // The index into the three tables is the distance from the first type, so the types must
        // stay consecutive and in the order of the table columns.
        const std::size_t i = static_cast<std::size_t>(nTyp - CheckTypeMaxEmptyDaysInWeek);
        CSInteger* pCount = Agg(A, kCount[i]);
        CSInteger* pSpan = Agg(A, kSpan[i]);
        CSInteger* pUnplaced = Agg(A, kUnplaced[i]);
        if (!All({pCount, pSpan, pUnplaced})) return;
        // The maximum of empty units is turned into a minimum of units with lessons: a span of 5
        // with limit 1 requires 4, so 3 lesson days are one short.
        WatchExcess(pCount, Threshold(pSpan, nullptr, m_nLimit), pUnplaced, 10);
        return;
    }
    case CheckTypeMaxDaySpanPerPeriod: {
        CSInteger* pSum = Agg(m_pOwn, PAK_DEN_SUM);
        CSInteger* pSpan = Agg(m_pOwn, PAK_DEN_RANGE);
        CSInteger* pUnplaced = weekUnplaced(m_pOwn);
        if (!All({pSum, pSpan, pUnplaced})) return;
        // On days with lessons the limit is compared with the span, so a day is reported when its
        // span is shorter: limit 4 and span 3 give 1. The flag is set before the node is wired
        // into the counts.
        auto* t = static_cast<CSIntegerThreshold*>(Threshold(Mul(pSum, m_nLimit, true), pSpan, 0));
        t->m_bNoLimitRaise = true;
        CSIntegerSum* pBody = Sum(STypW);
        // Counts the days at fault, not the size of their shortfalls; the output keeps the
        // individual days.
        pBody->AddSource(SumBoolOf(STypW, t));
        pBody->AddNegativeSource(pUnplaced);
        SetOutput(t, 0);
        m_check.WatchNode(pBody, 0);
        m_check.m_nMaxRelaxation = 10;
        return;
    }
    case CheckTypeMaxDaySpan: WatchCount(Agg(m_pOwn, PAK_DEN_RANGE), 10); return;
    case CheckTypeMaxWeekSpan: WatchCount(Agg(m_pOwn, PAK_TYZDEN_DNOVYRANGE), 10); return;
    case CheckTypeMinStudents: {
        CSInteger* pStudents = Agg(A, PAK_CELKOVO_ZIAKOV);
        CSInteger* pUnplaced = Agg(A, PAK_CELKOVO_ZIAKOV_MAXNEUMIESTNENYCH);
        if (!All({pStudents, pUnplaced})) return;
        m_check.m_pShownNode = pStudents;
        // The constant is created at the level of the unplaced node, so the two match whatever
        // level the aggregate uses.
        WatchExcess(pStudents, Const(pUnplaced->GetSTyp(), m_nLimit), pUnplaced, nQ);
        return;
    }
    case CheckTypeMaxStudents:
    case CheckTypeMaxStudentsPerTerm: {
        CSInteger* pStudents = Agg(A, nTyp == CheckTypeMaxStudents ? PAK_CELKOVO_ZIAKOV : PAK_CELKOVO_ZIAKOV_TERM);
        if (!pStudents) return;
        m_check.m_pShownNode = pStudents;
        WatchCount(pStudents, nQ);
        return;
    }
    case CheckTypeMaxSetsAtPeriod: BuildSetCount(STypH, PAK_POS, true); return;
    case CheckTypeMaxSetsPerDay: BuildSetCount(STypD, PAK_DEN_SUMBOOL, false); return;
    case CheckTypeMaxSetsPerTerm: BuildSetCount(STypT, PAK_TERM_SUMBOOL, false); return;
    case CheckTypeNoCardsOnTimeOff: {
        CSInteger* pPos = Agg(A, PAK_POS);
        CSInteger* pCrosses = Agg(A, PAK_KRIZIKY);
        if (!All({pPos, pCrosses})) return;
        // The limit is not used here: any card on a marked position counts as a violation.
        m_check.WatchNode(Filter(pPos, pCrosses, 0), 0);
        m_check.RegisterWithHelpers();
        m_check.m_nMaxRelaxation = 1000;
        return;
    }
    case CheckTypeMaxQuestionPeriodsPerWeek: WatchCount(Agg(A, PAK_TYZDEN_SUMBOOL_OTAZNIKY), 10); return;
    case CheckTypeMaxQuestionPeriodsPerDay: WatchCount(Agg(A, PAK_DEN_SUMBOOL_OTAZNIKY), 10); return;
    case CheckTypeMaxDaysInRow:
    case CheckTypeMaxPeriodsInRow: {
        CSInteger* pRuns = Agg(A, nTyp == CheckTypeMaxDaysInRow ? PAK_DEN_SEKVENCIA : PAK_POS_SEKVENCIA);
        if (!pRuns) return;
        // The output is compared with the limit itself, while the body is watched with 0 because
        // the limit has already been taken off in the threshold. A value of 5 with limit 3 adds 2.
        SetOutput(pRuns, m_nLimit);
        m_check.m_pShownNode = pRuns;
        CSIntegerSum* pBody = Sum(nTyp == CheckTypeMaxDaysInRow ? STypW : STypD);
        pBody->AddSource(Threshold(pRuns, nullptr, m_nLimit));
        m_check.WatchNode(pBody, 0);
        m_check.m_nMaxRelaxation = nTyp == CheckTypeMaxDaysInRow ? std::max(1, DaysPerWeek() - m_nLimit) : 6;
        return;
    }
    case CheckTypeSetsInOrder:
    case CheckTypeSetsInOrderDirectly: BuildWrongOrder(nTyp); return;
    case CheckTypeNotDirectlyBefore: {
        CSInteger* pLast = Agg(A, PAK_LASTPOS);
        CSInteger* pBefore = Agg(B, PAK_BEFOREFIRSTPOS);
        if (!All({pLast, pBefore})) return;
        // The limit widens the forbidden zone instead of serving as a threshold; with 0 or -1 the
        // positions just before B are used unchanged.
        CSInteger* e = m_nLimit >= 1 ? new CSIntegerHodinaExtend(pBefore, -m_nLimit, m_pNodes) : pBefore;
        CSInteger* o = And(pLast, false, e);
        CSIntegerSum* pBody = Sum(STypW);
        pBody->AddSource(o);
        SetOutput(o, 0);
        m_check.WatchNode(pBody, 0);
        m_check.m_nMaxRelaxation = 10;
        return;
    }
    case CheckTypeAStartsBeforeB:
    case CheckTypeAEndsBeforeB:
    case CheckTypeABeforeBEachDay: {
        const int nKindA = nTyp == CheckTypeAStartsBeforeB ? PAK_DEN_POSLEDNAFIRSTPOS : PAK_DEN_POSLEDNAHODINA;
        const int nKindB = nTyp == CheckTypeAEndsBeforeB ? PAK_DEN_PRVALASTPOS : PAK_DEN_PRVAHODINA;
        CSInteger* pA = Agg(A, nKindA);
        CSInteger* pB = Agg(B, nKindB);
        if (!All({pA, pB})) return;
        // With constant 0 equal periods are accepted: a last start of A at 4 and a first B at 2
        // make the day wrong, 2 and 2 do not. The limit plays no part.
        m_check.WatchNode(SumBoolOf(STypD, Threshold(pA, pB, 0)), 0);
        m_check.m_nMaxRelaxation = DaysPerWeek();
        return;
    }
    case CheckTypeOneSetBeforeOther: {
        CSInteger* pLastStartA = Agg(A, PAK_DEN_POSLEDNAFIRSTPOS);
        CSInteger* pFirstB = Agg(B, PAK_DEN_PRVAHODINA);
        CSInteger* pLastStartB = Agg(B, PAK_DEN_POSLEDNAFIRSTPOS);
        CSInteger* pFirstA = Agg(A, PAK_DEN_PRVAHODINA);
        if (!All({pLastStartA, pFirstB, pLastStartB, pFirstA})) return;
        CFastObList both;
        both.Add(Threshold(pLastStartA, pFirstB, 0));
        both.Add(Threshold(pLastStartB, pFirstA, 0));
        // The minimum is positive only when both orders are broken. A at 1 and 5 with B at 3 gives
        // 2 and 2, a violation; A at 1 and 2 with B at 3 breaks only one order and passes.
        m_check.WatchNode(SumBoolOf(STypD, CreateMinNode(m_pPool, STypD, both, m_pNodes)), 0);
        m_check.m_nMaxRelaxation = DaysPerWeek();
        return;
    }
    case CheckTypeABeforeBEachWeek:
    case CheckTypeAOnEarlierDays: {
        CSInteger* pA = Agg(A, nTyp == CheckTypeABeforeBEachWeek ? PAK_TYZDEN_POSLEDNAHODINA : PAK_TYZDEN_POSLEDNYDEN);
        CSInteger* pB = Agg(B, nTyp == CheckTypeABeforeBEachWeek ? PAK_TYZDEN_PRVAHODINA : PAK_TYZDEN_PRVYDEN);
        if (!All({pA, pB})) return;
        // Unlike the daily comparison, the constant -1 makes a tie count as wrong: last A and
        // first B on day 2 give 2 - 2 + 1 = 1.
        m_check.WatchNode(SumBoolOf(STypW, Threshold(pA, pB, -1)), 0);
        m_check.m_nMaxRelaxation = DaysPerWeek();
        return;
    }
    case CheckTypeTogether:
    case CheckTypeSameDays: BuildTogether(nTyp); return;
    case CheckTypeGapsFitCards:
    case CheckTypeNoShortGaps: {
        CSInteger* pPos = Agg(m_pOwn, PAK_POS);
        CSInteger* pUnplaced = weekUnplaced(m_pOwn);
        if (!All({pPos, pUnplaced})) return;
        // The limit goes into the gap node, so the sum is watched with 0.
        m_check.WatchSumOf(new CSIntegerGapLengthNeededCards(pPos, m_nLimit, nTyp == CheckTypeGapsFitCards, m_pNodes),
                           pUnplaced, 0);
        m_check.m_nMaxRelaxation = 10;
        return;
    }
    case CheckTypeMaxAWithoutB:
    case CheckTypeAOnlyWithB: {
        CSInteger* pPosA = Agg(A, PAK_POS);
        CSInteger* pPosB = Agg(B, PAK_POS);
        CSInteger* pUnplaced = weekUnplaced(B);
        if (!All({pPosA, pPosB, pUnplaced})) return;
        // The unplaced cards are those of B, as they may yet come to lie beside an A that is now
        // alone. Both types build the same network, and a limit of -1 means that none is allowed.
        m_check.WatchSumOf(Filter(pPosA, pPosB, 1), pUnplaced, std::max(m_nLimit, 0));
        m_check.m_nMaxRelaxation = 10;
        return;
    }
    case CheckTypeMaxPositionChanges:
        if (CSInteger* pPos = Agg(A, PAK_POS)) WatchCount(SumBoolOf(STypW, new CSIntegerStepSumBoolRok(pPos, m_pNodes)), 20);
        return;
    case CheckTypeNotDirectlyAfterAny: {
        std::vector<CPlocha*> withLessons;
        // Areas without lessons are dropped first, so that an aggregate missing there cannot keep
        // the remaining areas from being checked.
        for (CObject* p : m_check.m_Plochy)
            if (!static_cast<CPlocha*>(p)->m_Hodiny.IsEmpty()) withLessons.push_back(static_cast<CPlocha*>(p));
        std::vector<CSInteger*> lasts;
        std::vector<CSInteger*> befores;
        for (CPlocha* p : withLessons) {
            lasts.push_back(Agg(p, PAK_LASTPOS));
            befores.push_back(Agg(p, PAK_BEFOREFIRSTPOS));
            if (!lasts.back() || !befores.back()) return;
        }
        CSIntegerSumBool* pBody = SumBool(STypH);
        for (std::size_t i = 0; i < withLessons.size(); ++i)
            for (std::size_t j = 0; j < withLessons.size(); ++j)
                if (i != j) pBody->AddSource(And(lasts[i], false, befores[j]));
        m_check.WatchNode(pBody, 0);
        m_check.m_nMaxRelaxation = 10;
        return;
    }
    case CheckTypeMaxBuildingChangesPerDay: WatchCount(Agg(m_pOwn, PAK_DEN_BUILDINGCHANGES), 5); return;
    case CheckTypeMaxBuildingChangesPerWeek: WatchCount(Agg(m_pOwn, PAK_TYZDEN_BUILDINGCHANGES), 10); return;
    case CheckTypeBuildingChangeTime:
        if (CSInteger* pNeeded = Agg(m_pOwn, PAK_BUILDINGCHANGES_NEEDEDTIME_CHECK1)) {
            m_check.WatchNode(pNeeded, 1);  // 1 whatever the limit
            m_check.m_nMaxRelaxation = 10;
        }
        return;
    case CheckTypeMaxDaysSamePeriod:
    case CheckTypeMaxDaysSamePeriodYear: {
        CSInteger* pVertical =
            Agg(m_pOwn, nTyp == CheckTypeMaxDaysSamePeriod ? PAK_VERTICALTYZDEN_SUMBOOL : PAK_VERTICALROK_SUMBOOL);
        // The vertical aggregate is reduced to a count of its nonzero places, and it is this count
        // that the limit applies to.
        if (pVertical) WatchCount(SumBoolOf(STypD, pVertical), 10);
        return;
    }
    case CheckTypeMaxSamePeriodPerWeek:
        WatchCount(Agg(m_pOwn, PAK_VERTICALTYZDEN_SUMBOOL), std::max(1, DaysPerWeek() - m_nLimit));
        return;
    case CheckTypeMaxSamePeriodPerTerm:
        WatchCount(Agg(m_pOwn, PAK_VERTICALTERM_SUMBOOL), std::max(1, DaysPerWeek() - m_nLimit));
        return;
    case CheckTypeMaxRoomsPerYear: WatchCount(Agg(m_pOwn, PAK_ROK_UCEBNI), 10); return;
    case CheckTypeMaxRoomsPerWeek: WatchCount(Agg(m_pOwn, PAK_TYZDEN_UCEBNI), 10); return;
    case CheckTypeMaxRoomsPerDay: WatchCount(Agg(m_pOwn, PAK_DEN_UCEBNI), 10); return;
    case CheckTypeMaxSubjectsPerDay: WatchCount(Agg(m_pOwn, PAK_DEN_PREDMETOV), 10); return;
    case CheckTypeMaxGapsPerWeekFromDayStart: BuildGapsFromFirstPeriod(); return;
    case CheckTypeMinMinutesPerLessonWeek: {
        CSInteger* pMinutes = Agg(A, PAK_TYZDEN_MINUT);
        CSInteger* pSum = Agg(A, PAK_TYZDEN_SUM);
        CSInteger* pUnplaced = weekUnplaced(A);
        if (!All({pMinutes, pSum, pUnplaced})) return;
        int nShortest = 0;
        int nLongest = 0;
        PeriodMinutes(nShortest, nLongest);
        // Unplaced periods are converted with the longest length, the most they could still add:
        // two periods at up to 50 minutes give 100. A shorter length could report a shortfall that
        // can still be made up.
        WatchExcess(pMinutes, LimitWhere(STypW, pSum), Mul(pUnplaced, nLongest, false), nQ);
        return;
    }
    case CheckTypeMaxMinutesPerWeek: {
        int nShortest = 0;
        int nLongest = 0;
        PeriodMinutes(nShortest, nLongest);
        // Allows about ten of the shortest periods: 45 minutes give 450. Lengths under 10 are
        // treated as 10, so the bound is at least 100.
        WatchCount(Agg(A, PAK_TYZDEN_MINUT), 10 * std::max(nShortest, 10));
        return;
    }
    case CheckTypeMaxGapsPerWeekFromFirstAllowed:
    case CheckTypeMaxGapsPerDayFromFirstAllowed:
    case CheckTypeMaxGapsPerWeekToLastAllowed:
    case CheckTypeMaxGapsPerDayToLastAllowed: {
        const bool bWeek =
            nTyp == CheckTypeMaxGapsPerWeekFromFirstAllowed || nTyp == CheckTypeMaxGapsPerWeekToLastAllowed;
        const bool bUsableFirst =
            nTyp == CheckTypeMaxGapsPerWeekFromFirstAllowed || nTyp == CheckTypeMaxGapsPerDayFromFirstAllowed;
        // One end of the span is replaced by an allowed position and the other remains a lesson,
        // so free periods before the first or after the last lesson count as gaps too.
        CSInteger* pFirst = Agg(A, bUsableFirst ? PAK_DEN_PRVAIBAPOZICIA : PAK_DEN_PRVAHODINA);
        CSInteger* pLast = Agg(A, bUsableFirst ? PAK_DEN_POSLEDNAHODINA : PAK_DEN_POSLEDNAIBAPOZICIA);
        BuildGapCount(bWeek ? STypW : STypD, pFirst, pLast, bWeek ? 100 : std::max(1, LastPeriod() + 1));
        return;
    }
    default: return;
    }
}

}  // namespace

CCheck* CreateCheck(CPodmienkaBase* pPodmienka, int nTyp, const CFastObList& plochy, int nLimit) {
    // The flag has to be read before it is masked out, since the stored type and the switch know
    // only the plain number.
    const bool bDescriptive = (nTyp & kCheckTypeDescriptive) != 0;
    // A descriptive check never enters the generator's list: the list stays as it was.
    auto* pCheck = new CCheck(pPodmienka, bDescriptive);
    nTyp &= ~kCheckTypeDescriptive;
    pCheck->m_nTyp = nTyp;
    pCheck->m_nLimit = nLimit;
    pCheck->m_nAllowedExceptions = -1;
    // The areas must be in the check before the builder is constructed, because it reads A and B
    // from this list. Only a single area is also handed to AddPlocha.
    pCheck->m_Plochy.Assign(plochy);
    if (plochy.GetCount() == 1) pCheck->AddPlocha(static_cast<CPlocha*>(plochy.GetAt(0)));
    if (bDescriptive || nTyp <= CheckTypeParameter || nTyp > CheckTypeLast) return pCheck;
    // The builder is temporary; the nodes outlive it because they were entered in the constraint's
    // node list. A type that stops early still leaves a valid check to return, which the
    // constraint owns.
    CCheckBuilder(*pCheck, nLimit).Build(nTyp);
    return pCheck;
}

CCheck* CreateCheckForNode(CPodmienkaBase* pPodmienka, int nTyp, CPlocha* pPlocha, int nLimit) {
    CFastObList plochy;
    // A null area yields an empty list, so a check is still created and returned.
    if (pPlocha) plochy.Add(pPlocha);
    return CreateCheck(pPodmienka, nTyp, plochy, nLimit);
}
