// Check construction by type: the common steps, the network of every built-in type,
// the relaxation maxima, and what a few types measure over placed lessons.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AreaTestWorld.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CCheckConstruct.h"
#include "engine/expressions/CSIntegerSum.h"

using pux_test::AreaWorld;
using pux_test::CTestHelper;

namespace {

/// A constraint with a relaxation key list.
class CKeyedPodmienka : public pux_test::CTestPodmienka, public CZlavaKeyList {
public:
    using CTestPodmienka::CTestPodmienka;
};

struct CreateCheckFixture : ::testing::Test {
    CSIEkvivalenciaPool pool{1, 2, 5, 6};  // two weeks of five days of six periods
    AreaWorld w{pool, 6};
    CKeyedPodmienka podm{&w.alg};
    CFastDObList supplied;

    CreateCheckFixture() {
        w.alg.m_nFirstHodina = 0;
        w.alg.m_nLastHodina = 5;
        // The student counts only a helper supplies, for the owner's own area.
        for (int nKind : {static_cast<int>(PAK_CELKOVO_ZIAKOV), 52, 53}) {
            auto* p = new CSInteger(STypY, &supplied);
            p->BindPool(&pool);
            w.owner->m_supplied[nKind] = p;
        }
    }
    CPlocha* Own() { return w.owner->GetOwnPlocha(); }
    CPlocha* Area(std::initializer_list<int> lessons) { return w.owner->FindOrCreatePlocha(w.Lessons(lessons)); }
    CFastObList List(std::initializer_list<CPlocha*> areas) {
        CFastObList list;
        for (CPlocha* p : areas) list.Add(p);
        return list;
    }
    CCheck* Create(int nTyp, std::initializer_list<CPlocha*> areas, int nLimit) { return CreateCheck(&podm, nTyp, List(areas), nLimit); }
    int At(int wk, int d, int h) const { return pool.GetPosition(0, wk, d, h); }
    /// The lesson's "Pos" leaf at a position.
    void Place(int i, int p, int v = 1) { w.Set(i, PAK_POS, p, v); }
    /// The two-area types, the one-area ("own") types and the rest.
    static bool IsTwoAreaType(int t) {
        return (t >= CheckTypeSetsInOrder && t <= CheckTypeSameDays) || t == CheckTypeMaxAWithoutB ||
               t == CheckTypeAOnlyWithB || t == CheckTypeNotDirectlyAfterAny;
    }
};

}  // namespace

TEST_F(CreateCheckFixture, DescriptiveFlagBuildsNoNetworkAndStaysOutOfTheGeneratorsList) {
    const int nChecks = w.alg.m_lstChecks.GetCount();
    CCheck* pPlain = Create(CheckTypeMaxCardsAtPosition, {Own()}, 2);
    EXPECT_EQ(w.alg.m_lstChecks.GetCount(), nChecks + 1);
    const int nNodes = podm.m_lstNodes.GetCount();
    CCheck* pDescriptive = Create(CheckTypeMaxCardsAtPosition | kCheckTypeDescriptive, {Own()}, 2);
    EXPECT_EQ(w.alg.m_lstChecks.GetCount(), nChecks + 1);
    EXPECT_TRUE(pDescriptive->m_bDescriptive);
    EXPECT_EQ(pDescriptive->m_nIndex, -1);
    EXPECT_EQ(pDescriptive->m_nTyp, CheckTypeMaxCardsAtPosition);
    EXPECT_EQ(pDescriptive->m_nLimit, 2);
    EXPECT_EQ(pDescriptive->m_pPlocha, Own());
    EXPECT_EQ(pDescriptive->m_pBody, nullptr);
    EXPECT_EQ(podm.m_lstNodes.GetCount(), nNodes);
    EXPECT_TRUE(podm.m_lstChecks.Contains(pDescriptive));
    EXPECT_NE(pPlain->m_pBody, nullptr);
}

TEST_F(CreateCheckFixture, CommonFieldsAndTypesWithoutNetwork) {
    for (int nTyp : {int{CheckTypeCustom}, int{CheckTypeParameter}, CheckTypeLast + 1, CheckTypeLast + 2, 1000}) {
        CCheck* pCheck = Create(nTyp, {Own()}, 3);
        EXPECT_EQ(pCheck->m_nTyp, nTyp);
        EXPECT_EQ(pCheck->m_nLimit, 3);
        EXPECT_EQ(pCheck->m_nAllowedExceptions, -1);
        EXPECT_EQ(pCheck->m_pBody, nullptr) << nTyp;
        EXPECT_TRUE(pCheck->IsSatisfied());
    }
    CCheck* pTwo = Create(CheckTypeMaxSetsAtPeriod, {Own(), Area({0})}, 1);
    EXPECT_EQ(pTwo->m_Plochy.GetCount(), 2);
    EXPECT_EQ(pTwo->m_pPlocha, nullptr);  // an own area only with a one-area list
    EXPECT_EQ(CreateCheckForNode(&podm, CheckTypeMaxPeriodsPerDay, Own(), 2)->m_pPlocha, Own());
}

TEST_F(CreateCheckFixture, EveryBuiltInTypeGetsABody) {
    w.alg.m_lstBudovy.Add(w.L(0));
    CPlocha* pA = Area({0, 1, 2});
    CPlocha* pB = Area({3, 4, 5});
    for (int nTyp = 2; nTyp <= CheckTypeLast; ++nTyp) {
        CCheck* pCheck = IsTwoAreaType(nTyp) ? Create(nTyp, {pA, pB}, 1) : Create(nTyp, {Own()}, 1);
        EXPECT_NE(pCheck->m_pBody, nullptr) << nTyp;
        EXPECT_GT(pCheck->m_nMaxRelaxation, 0) << nTyp;
        // With nothing placed only the lower limits over usable positions (and at least N
        // students) are violated.
        const bool bLowerOverPositions = nTyp == CheckTypeMaxCardsAtAllowed || nTyp == CheckTypeMinPeriodsPerDay ||
                                         nTyp == CheckTypeMinPeriodsPerWeek || nTyp == CheckTypeMinDaysPerWeek ||
                                         nTyp == CheckTypeMinDaysPerTerm || nTyp == CheckTypeMinStudents;
        EXPECT_EQ(pCheck->IsSatisfied(), !bLowerOverPositions) << nTyp << ": nothing is placed";
        pCheck->SetImportance(1);
    }
    EXPECT_TRUE(podm.m_lstZlavaKeys.empty());
}

TEST_F(CreateCheckFixture, MaximumRelaxationByType) {
    struct Case {
        int nTyp;
        int nAreas;
        int nLimit;
        int nM;
    };
    // 5 days a week, periods 0..5, 45 minutes.
    const Case cases[] = {
        {CheckTypeMaxCardsAtAllowed, 1, 1, 10},
        {CheckTypeMaxPeriodsPerWeek, 1, 1, 20},
        {CheckTypeMinPeriodsPerLessonWeek, 1, 0, 1},
        {CheckTypeMinPeriodsPerLessonWeek, 1, 3, 3},
        {CheckTypeMaxDaysPerWeek, 1, 2, 3},
        {CheckTypeMaxDaysPerWeek, 1, 7, 1},
        {CheckTypeMaxDaysPerTerm, 1, 1, 9},
        {CheckTypeMaxGapsPerDay, 1, 0, 4},
        {CheckTypeMaxGapsPerWeek, 1, 0, 20},
        {CheckTypeMaxGapsPerTerm, 1, 0, 40},
        {CheckTypeMaxSetsAtPeriod, 4, 1, 3},
        {CheckTypeMaxSetsAtPeriod, 1, 2, 1},
        {CheckTypeMaxSetsPerDay, 3, 1, 2},
        {CheckTypeNoCardsOnTimeOff, 1, 0, 1000},
        {CheckTypeMaxDaysInRow, 1, 2, 3},
        {CheckTypeMaxPeriodsInRow, 1, 2, 6},
        {CheckTypeAStartsBeforeB, 2, 0, 5},
        {CheckTypeMaxBuildingChangesPerDay, 1, 1, 5},
        {CheckTypeBuildingChangeTime, 1, 3, 10},
        {CheckTypeMaxSamePeriodPerWeek, 1, 4, 1},
        {CheckTypeMaxMinutesPerWeek, 1, 0, 450},
        {CheckTypeMaxGapsPerWeekFromFirstAllowed, 1, 0, 100},
        {CheckTypeMaxGapsPerDayFromFirstAllowed, 1, 0, 6},
        {CheckTypeMaxGapsPerDayToLastAllowed, 1, 2, 6},
    };
    std::vector<CPlocha*> areas{Area({0}), Area({1}), Area({2}), Area({3})};
    for (const Case& c : cases) {
        CFastObList list;
        for (int i = 0; i < c.nAreas; ++i) list.Add(c.nAreas == 1 ? Own() : areas[static_cast<std::size_t>(i)]);
        CCheck* pCheck = CreateCheck(&podm, c.nTyp, list, c.nLimit);
        ASSERT_NE(pCheck->m_pBody, nullptr) << c.nTyp;
        EXPECT_EQ(pCheck->m_nMaxRelaxation, c.nM) << "type " << c.nTyp << " limit " << c.nLimit;
    }
    // The shortest period in use sets type 71's maximum: 10 x max(minutes, 10).
    w.alg.m_pDlzkaPozicii->SetValue(At(1, 4, 5), 5);
    EXPECT_EQ(Create(CheckTypeMaxMinutesPerWeek, {Own()}, 0)->m_nMaxRelaxation, 100);
    w.alg.m_pPozicie->SetValue(At(1, 4, 5), 0);  // not in use any more
    EXPECT_EQ(Create(CheckTypeMaxMinutesPerWeek, {Own()}, 0)->m_nMaxRelaxation, 450);
}

TEST_F(CreateCheckFixture, GapTypesAddTheLimitOnlyFromOne) {
    for (int nTyp : {CheckTypeMaxGapsPerDay, CheckTypeMaxGapsPerWeek, CheckTypeMaxGapsPerTerm,
                     CheckTypeMaxGapsPerWeekFromFirstAllowed, CheckTypeMaxGapsPerDayFromFirstAllowed,
                     CheckTypeMaxGapsPerWeekToLastAllowed, CheckTypeMaxGapsPerDayToLastAllowed}) {
        for (int nLimit : {0, 2}) {
            CCheck* pCheck = Create(nTyp, {Own()}, nLimit);
            auto* pGaps = DynamicDowncast<CSIntegerSum>(pCheck->m_pOutput);
            ASSERT_NE(pGaps, nullptr) << nTyp;
            EXPECT_TRUE(pGaps->m_bNoLowerViaNegative);
            bool bConstant = false;
            for (CObject* p : pGaps->m_Negative) bConstant = bConstant || DynamicDowncast<CSIntegerConstant>(p) != nullptr;
            EXPECT_EQ(bConstant, nLimit >= 1) << nTyp << " limit " << nLimit;
            EXPECT_EQ(pGaps->m_Negative.GetCount(), nLimit >= 1 ? 2 : 1) << nTyp;
            EXPECT_EQ(pGaps->GetSTyp(), nTyp == CheckTypeMaxGapsPerDay ||
                                                nTyp == CheckTypeMaxGapsPerDayFromFirstAllowed ||
                                                nTyp == CheckTypeMaxGapsPerDayToLastAllowed
                                            ? STypD
                                        : nTyp == CheckTypeMaxGapsPerTerm ? STypT
                                                                          : STypW);
        }
    }
}

TEST_F(CreateCheckFixture, NeededTimeCheckAllowsOneWhateverTheLimit) {
    CCheck* pCheck = Create(CheckTypeBuildingChangeTime, {Own()}, 3);
    EXPECT_EQ(pCheck->m_nAllowed, 1);
    EXPECT_EQ(pCheck->m_nLimit, 3);
}

TEST_F(CreateCheckFixture, WrongOrderNeedsOneHelperAndEqualMasks) {
    CPlocha* pA = Area({0, 1});
    CPlocha* pB = Area({2});
    CTestHelper other(&w.alg);
    CHodina* pForeign = w.AddLesson(&other);
    (void)pForeign;
    CPlocha* pElsewhere = other.GetOwnPlocha();

    CCheck* pGood = Create(CheckTypeSetsInOrder, {pA, pB}, 0);
    ASSERT_NE(pGood->m_pBody, nullptr);
    EXPECT_EQ(pGood->m_nMaxRelaxation, 6);
    EXPECT_TRUE(podm.m_lstZlavaKeys.empty());

    CCheck* pApart = Create(CheckTypeSetsInOrder, {pA, pElsewhere}, 0);
    CCheck* pApart2 = Create(CheckTypeSetsInOrderDirectly, {pElsewhere, pB}, 0);
    EXPECT_EQ(pApart->m_pBody, nullptr);
    EXPECT_EQ(pApart2->m_pBody, nullptr);
    EXPECT_TRUE(pApart->IsSatisfied());
    EXPECT_EQ(podm.m_lstZlavaKeys, std::vector<int>{kZlavaKeyWrongOrder});  // once

    CPlocha* pMaskedB = w.owner->FindPlochaWithMask(pB->m_Hodiny, w.Mask({{0, 0}}));
    EXPECT_EQ(Create(CheckTypeSetsInOrderDirectly, {pA, pMaskedB}, 0)->m_pBody, nullptr);
    // A constraint without a key list simply gets no key.
    pux_test::CTestPodmienka plain(&w.alg);
    EXPECT_EQ(CreateCheck(&plain, CheckTypeSetsInOrder, List({pA, pElsewhere}), 0)->m_pBody, nullptr);
    other.m_Plochy.DeleteAll();
}

TEST_F(CreateCheckFixture, UpperLimitsFollowThePlacedLessons) {
    CCheck* pAtOnce = Create(CheckTypeMaxCardsAtPosition, {Own()}, 1);  // at most 1 lesson at a position
    CCheck* pPerDay = Create(CheckTypeMaxPeriodsPerDay, {Own()}, 2);    // at most 2 occupied periods a day
    CCheck* pDays = Create(CheckTypeMaxDaysPerWeek, {Own()}, 1);        // at most 1 day with lessons a week
    CCheck* pGaps = Create(CheckTypeMaxGapsPerDay, {Own()}, 0);         // no gap in a day
    CCheck* pSpan = Create(CheckTypeMaxDaySpan, {Own()}, 3);            // a day spans at most 3 periods
    for (CCheck* p : {pAtOnce, pPerDay, pDays, pGaps, pSpan}) p->SetImportance(1);
    Place(0, At(0, 0, 0));
    Place(1, At(0, 0, 1));
    for (CCheck* p : {pAtOnce, pPerDay, pDays, pGaps, pSpan}) EXPECT_TRUE(p->IsSatisfied()) << p->m_nTyp;
    Place(2, At(0, 0, 1));  // two lessons at once, still two periods in the day
    EXPECT_FALSE(pAtOnce->IsSatisfied());
    EXPECT_TRUE(pPerDay->IsSatisfied());
    EXPECT_TRUE(pGaps->IsSatisfied());
    Place(3, At(0, 0, 4));  // three periods, a gap of two and a span of five
    EXPECT_FALSE(pPerDay->IsSatisfied());
    EXPECT_FALSE(pGaps->IsSatisfied());
    EXPECT_FALSE(pSpan->IsSatisfied());
    EXPECT_TRUE(pDays->IsSatisfied());
    Place(4, At(0, 2, 0));  // a second day in week 0
    EXPECT_FALSE(pDays->IsSatisfied());
    EXPECT_GT(w.alg.m_nBody, 0);
}

TEST_F(CreateCheckFixture, LowerLimitCountsOnlyOnceNoUnplacedLessonCanRemoveIt) {
    CCheck* pCheck =
        Create(CheckTypeMinPeriodsPerLessonDay, {Own()}, 3);  // every day with lessons has at least 3 periods
    pCheck->SetImportance(1);
    Place(0, At(1, 3, 2));
    EXPECT_FALSE(pCheck->IsSatisfied());
    EXPECT_EQ(pCheck->m_pBody->GetValue(At(1, 0, 0)), 2);
    // Two lessons still unplaced in week 1 could fill the day.
    w.H(0)->Leaf(PAK_TYZDEN_MAXNEUMIESTNENYCH)->SetValue(At(1, 0, 0), 2);
    EXPECT_TRUE(pCheck->IsSatisfied());
}

TEST_F(CreateCheckFixture, SetsThatMustNotMeetOrMustMeet) {
    CPlocha* pA = Area({0});
    CPlocha* pB = Area({1});
    CPlocha* pC = Area({2});
    CCheck* pApart = Create(CheckTypeMaxSetsAtPeriod, {pA, pB, pC}, 1);  // at most one of the sets at a position
    CCheck* pTogether = Create(CheckTypeTogether, {pA, pB}, 0);          // taught together, by period
    Place(0, At(0, 1, 1));
    EXPECT_TRUE(pApart->IsSatisfied());
    EXPECT_FALSE(pTogether->IsSatisfied());
    Place(1, At(0, 1, 1));
    EXPECT_FALSE(pApart->IsSatisfied());
    EXPECT_TRUE(pTogether->IsSatisfied());
    // A lesson of A still unplaced in the week forgives B's lone period.
    Place(1, At(0, 1, 2));
    EXPECT_FALSE(pTogether->IsSatisfied());
    w.H(0)->Leaf(PAK_TYZDEN_MAXNEUMIESTNENYCH)->SetValue(At(0, 0, 0), 1);
    EXPECT_TRUE(pTogether->IsSatisfied());
}

TEST_F(CreateCheckFixture, WeeksOfTheYearAtOnePeriodOfTheWeek) {
    CCheck* pCheck =
        Create(CheckTypeMaxPositionChanges, {Own()}, 1);  // at most one period of the week in use over the year
    Place(0, At(0, 2, 3));
    Place(1, At(1, 2, 3));
    EXPECT_TRUE(pCheck->IsSatisfied());
    Place(2, At(0, 4, 0));
    Place(3, At(1, 4, 0));
    EXPECT_FALSE(pCheck->IsSatisfied());
}
