// Checks: weights and the penalty, the relaxation table, tolerance, collisions,
// satisfaction, the watch forms, the factories and the texts; and a random stream
// of changes against a from-scratch recomputation of every check's cost.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "CheckTestDoubles.h"
#include "NetworkOracle.h"
#include "TestNodeKinds.h"
#include "core/Importance.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSInteger.h"
#include "engine/expressions/SDumpLinks.h"
#include "model/CRokObject.h"
#include "platform/Translate.h"

using pux_test::CTestAlgoritmus;
using pux_test::CTestParameter;
using pux_test::CTestPodmienka;
using pux_test::CTestSlaveMaster;
using pux_test::CTestSum;

namespace {

// Drives checks through their public calls and reads the effect back from shared generator state:
// the cost total m_nBody, the collision list m_lstKolizie and the relaxed-check list and counters.
// A fixture test makes leaf nodes, lets a check watch one, sets an importance and then changes
// class values, so an excess over the allowed value travels from node to penalty node to total.
// Importance must be set before any cost shows, and the collecting flag before any collision is
// recorded. The last part repeats these calls in random order and compares the running total with
// a sum worked out only from node values.
struct CheckFixture : ::testing::Test {
    CSIEkvivalenciaPool pool{2, 3, 2, 2};  // 2 terms of 3 weeks, 2 days of 2 periods: 24 positions
    CTestAlgoritmus alg{&pool};
    CFastDObList leaves;
    CTestPodmienka podm{&alg};

    /// A leaf node at a level with one class per unit of that level.
    CSInteger* Leaf(int nLevel) {
        // The node is handed the leaves list at construction, and its partition is set before any
        // class value, because class numbers only have meaning within a partition. With this pool
        // a week node has 2 x 3 = 6 classes and a day node 12.
        auto* p = new CSInteger(nLevel, &leaves);
        p->SetEkvivalencia(pool.GetFullEkvivalencia()->ProjectToLevel(nLevel));
        p->SetAlgoritmus(&alg);
        return p;
    }
    // The check starts without an importance, so its weight is 0 and the total stays untouched
    // until the test calls SetImportance. Satisfaction and collisions need only the body and the
    // allowed value.
    CCheck* Watch(CSInteger* pBody, int nAllowed) { return CreateNodeCheck(&podm, pBody, nAllowed); }
    int Records() const { return alg.m_lstKolizie.GetCount(); }
    // The cast is unchecked: it relies on the collision list holding only CKolizia2 records and on
    // the caller having tested the count first.
    CKolizia2* Record(int i) const { return static_cast<CKolizia2*>(alg.m_lstKolizie.GetAt(i)); }
};

}  // namespace

// --- construction ----------------------------------------------------------------------

TEST_F(CheckFixture, ConstructionJoinsTheConstraintAndTheGeneratorInOrder) {
    CCheck* a = new CCheck(&podm);
    CCheck* b = new CCheck(&podm);
    // The index is the check's place in the generator's list, so the second check is found again
    // at position 1.
    EXPECT_EQ(a->m_nIndex, 0);
    EXPECT_EQ(b->m_nIndex, 1);
    EXPECT_EQ(alg.m_lstChecks.GetAt(1), b);
    EXPECT_EQ(podm.m_lstChecks.GetCount(), 2);
    EXPECT_EQ(a->m_nTyp, CheckTypeNone);
    EXPECT_EQ(a->m_nLimit, -1);
    EXPECT_EQ(a->m_nCollisionLimit, -1);
    EXPECT_EQ(a->m_nWeight, 0);
    EXPECT_TRUE(a->IsSatisfied());  // no body
    // A descriptive check joins the constraint's list but not the generator's. Hence its index
    // stays -1, the generator still counts 2 checks, and the constraint counts 3.
    CCheck* pDescriptive = new CCheck(&podm, true);
    EXPECT_TRUE(pDescriptive->m_bDescriptive);
    EXPECT_EQ(pDescriptive->m_nIndex, -1);
    EXPECT_EQ(alg.m_lstChecks.GetCount(), 2);
    EXPECT_EQ(podm.m_lstChecks.GetCount(), 3);
    a->SetImportance(ImportanceHigh);
    EXPECT_EQ(a->m_nImportance, -1);  // nothing without a body
}

// --- weights -------------------------------------------------------------------------

TEST_F(CheckFixture, ImportanceWeightsByLevel) {
    struct Case {
        int nImportance;
        std::int64_t nWeight;
    };
    // A disabled rule weighs nothing; every other level has its weight.
    const Case cases[] = {{0, 10}, {1, 100}, {2, 1000}, {3, 10000}, {4, 1}, {6, 0}, {5, 1000000}, {7, 1000000}, {-1, 1000000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nImportance);
        EXPECT_EQ(CCheck::GetImportanceWeight(c.nImportance), c.nWeight);
        // A new leaf and check per level and case keeps the weights independent: nothing carries
        // over from the importance set in an earlier round.
        CCheck* pWeek = Watch(Leaf(STypW), 0);
        pWeek->SetImportance(c.nImportance);
        EXPECT_EQ(pWeek->m_nWeight, c.nWeight);
        EXPECT_EQ(pWeek->m_pPenalty != nullptr, c.nWeight != 0);  // no penalty node while the weight is 0
        CCheck* pTerm = Watch(Leaf(STypT), 0);
        pTerm->SetImportance(c.nImportance);
        EXPECT_EQ(pTerm->m_nWeight, c.nWeight * 3);  // x weeks
        CCheck* pYear = Watch(Leaf(STypY), 0);
        pYear->SetImportance(c.nImportance);
        // The factor is the number of weeks in the whole year, 2 terms x 3 weeks = 6. A year-level
        // excess occurs once, so it is scaled up to stand beside a week-level excess, which can
        // occur in each week.
        EXPECT_EQ(pYear->m_nWeight, c.nWeight * 6);  // x terms x weeks
    }
}

// Works the scaling through on a pool of another shape: the low weight 10 x 2 terms x 20 weeks =
// 400. The factors must therefore come from the pool's dimensions and not from a constant.
TEST(CheckWeight, YearBodyOfTwoTermsOfTwentyWeeksAtLowImportanceWeighs400) {
    CSIEkvivalenciaPool pool(2, 20, 1, 1);
    CTestAlgoritmus alg(&pool);
    CTestPodmienka podm(&alg);
    CSInteger body(STypY);
    // This node has no generator, so it is bound to the pool directly; a year-level weight cannot
    // be worked out without the numbers of terms and weeks.
    body.BindPool(&pool);
    CCheck* pCheck = CreateNodeCheck(&podm, &body, 0);
    pCheck->SetImportance(ImportanceLow);
    EXPECT_EQ(pCheck->m_nWeight, 400);
}

TEST_F(CheckFixture, PenaltyCarriesWeightTimesExcessIntoTheTotal) {
    CSInteger* pDay = Leaf(STypD);  // 12 days
    CCheck* pCheck = Watch(pDay, 1);
    // Both values are set before the importance, while the check has no penalty node.
    // SetImportance must therefore count what is already there: (3 - 1) x 100 = 200, with the
    // class at exactly 1 adding nothing.
    pDay->SetClassValue(0, 3);  // excess 2
    pDay->SetClassValue(5, 1);  // no excess
    pCheck->SetImportance(ImportanceNormal);
    EXPECT_EQ(alg.m_nBody, 200);  // the replay brings the present excess in
    // A rise from 0 to 4 with 1 allowed adds an excess of 3, so 200 + 300 = 500. Resetting class 0
    // then takes back its 200 and leaves 300.
    pDay->SetClassValue(7, 4);
    EXPECT_EQ(alg.m_nBody, 500);
    pDay->SetClassValue(0, 0);
    EXPECT_EQ(alg.m_nBody, 300);
    // The points are spread over all 6 weeks of the year: 300 / 6 = 50.
    EXPECT_EQ(pCheck->GetPointsPerWeek(), 300 / 6);
    EXPECT_EQ(pCheck->ToString(), "typ(-1): CUSTOM\nimportance=" + GetImportanceText(ImportanceNormal) + "\nbody=300\n");
}

TEST_F(CheckFixture, ChangingImportanceMovesTheTotalByTheWeightDifference) {
    CSInteger* pWeek = Leaf(STypW);
    CCheck* pCheck = Watch(pWeek, 0);
    pWeek->SetClassValue(2, 3);
    pCheck->SetImportance(ImportanceHigh);
    EXPECT_EQ(alg.m_nBody, 3000);
    pCheck->SetImportance(ImportanceLow);
    // Three units of excess go from 1000 to 10 points each, leaving 30. Writing it as a difference
    // shows that the old contribution must be taken out when the new one goes in; otherwise the
    // total would be 3030.
    EXPECT_EQ(alg.m_nBody, 3000 - 3 * (1000 - 10));
}

TEST_F(CheckFixture, DisabledCheckWeighsNothingAndRecordsNoCollisions) {
    CSInteger* pWeek = Leaf(STypW);
    CCheck* pCheck = Watch(pWeek, 0);
    pWeek->SetClassValue(1, 2);
    pCheck->SetImportance(ImportanceNormal);
    ASSERT_EQ(alg.m_nBody, 200);
    pCheck->SetImportance(ImportanceDisabled);
    EXPECT_EQ(alg.m_nBody, 0);
    // Collecting is switched on so that the empty record list below results from the disabled
    // importance and not from the flag being off.
    alg.m_bCollectKolizie = true;
    pWeek->SetClassValue(1, 5);
    pWeek->SetClassValue(4, 1);
    EXPECT_EQ(alg.m_nBody, 0);
    EXPECT_EQ(Records(), 0);
    CFastDObList collected;
    pCheck->CollectCollisions(collected);
    EXPECT_EQ(collected.GetCount(), 0);
    EXPECT_EQ(pCheck->GetPointsPerWeek(), 0);
    EXPECT_FALSE(pCheck->IsSatisfied());  // the data still break the rule
    // The values changed while the check was disabled, yet enabling it must count the present
    // ones: (5 + 1) x 100 = 600, not the 200 it had before.
    pCheck->SetImportance(ImportanceNormal);
    EXPECT_EQ(alg.m_nBody, 600);

    // A check disabled from the start gets no penalty node at all, unlike the one above, which had
    // been enabled first.
    CCheck* pNew = Watch(Leaf(STypW), 0);
    pNew->SetImportance(ImportanceDisabled);
    EXPECT_EQ(pNew->m_pPenalty, nullptr);
}

TEST_F(CheckFixture, WatchingAnotherBodyAfterTheImportanceRebuildsThePenalty) {
    CSInteger* pOld = Leaf(STypW);
    CSInteger* pNew = Leaf(STypY);
    // The old body exceeds by 4 - 1 = 3 and the new one by 2 - 0 = 2. Different excesses, levels
    // and allowed values make any leftover from the old body visible in the total.
    pOld->SetClassValue(0, 4);
    pNew->SetClassValue(0, 2);
    CCheck* pCheck = Watch(pOld, 1);
    pCheck->SetImportance(ImportanceNormal);
    ASSERT_EQ(alg.m_nBody, 300);
    pCheck->SetTolerance(0, 5);
    ASSERT_TRUE(pCheck->m_bRelaxed);
    // Watching another node must keep the importance but redo everything that depends on the body:
    // the weight goes from 100 to 100 x 6 = 600 and the total is replaced, not added to.
    // Tolerances are tied to the old body's classes, so they go, and the relaxed mark with them.
    pCheck->WatchNode(pNew, 0);
    EXPECT_EQ(pCheck->m_pTolerance, nullptr);  // tolerances were the old body's
    EXPECT_FALSE(pCheck->m_bRelaxed);
    EXPECT_EQ(pCheck->m_nWeight, 600);  // now a year-level body
    EXPECT_EQ(alg.m_nBody, 2 * 600);
    pOld->SetClassValue(0, 9);
    EXPECT_EQ(alg.m_nBody, 2 * 600);  // the old body no longer counts
    pNew->SetClassValue(0, 3);
    EXPECT_EQ(alg.m_nBody, 3 * 600);
}

// --- the relaxation table ---------------------------------------------------------------

TEST_F(CheckFixture, RelaxationTables) {
    using Table = std::array<int, 50>;
    // Entry j is the extra allowance at relaxation level j. At normal importance nothing is
    // granted up to level 14, then it climbs from 1 at level 15 to the maximum of 10 at level 29.
    // The last entry is 10000 whatever the maximum, which in effect lifts the rule at level 49.
    const Table normal10 = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 3, 4, 4, 5, 6, 6, 7,
                            7, 8, 9, 9, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10000};
    // Scale 2 reaches each allowance at half the level: entry j equals entry 2j of the unscaled
    // table, so level 8 gives 2 as level 16 did, and level 11 gives 6 as level 22 did. Entry 49
    // keeps its 10000.
    const Table normal10Halved = {0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 4, 6, 7, 8, 9, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10,
                                  10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10000};
    // Low importance gives way at once: level 1 already allows 1 more, and the maximum of 4 is
    // reached at level 9.
    const Table low4 = {0, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
                        4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 10000};
    // The remaining two importances get an allowance of 0 at each level but the last, even with a
    // maximum of 10 and, in one case, a scale of 2.
    Table other{};
    other[49] = 10000;
    struct Case {
        int nImportance, nScale, nMax;
        const Table& expected;
    };
    const Case cases[] = {{ImportanceNormal, -1, 10, normal10}, {ImportanceNormal, 2, 10, normal10Halved},
                          {ImportanceLow, -1, 4, low4},          {ImportanceDisabled, -1, 10, other},
                          {ImportanceAlternative, 2, 10, other}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "importance " << c.nImportance << " scale " << c.nScale);
        CCheck* pCheck = Watch(Leaf(STypW), 0);
        // The maximum has to be in place before SetImportance, which builds the table from it;
        // setting it afterwards would leave this check without a table.
        pCheck->m_nMaxRelaxation = c.nMax;
        pCheck->SetImportance(c.nImportance, c.nScale);
        ASSERT_NE(pCheck->m_pRelaxTable, nullptr);
        // Copying the 50 entries into vectors compares them by content and lets a failure print
        // both tables. The range is fixed at 50 because the raw pointer carries no length.
        EXPECT_EQ(std::vector<int>(pCheck->m_pRelaxTable.get(), pCheck->m_pRelaxTable.get() + 50),
                  std::vector<int>(c.expected.begin(), c.expected.end()));
    }
}

TEST_F(CheckFixture, StrictBuildsNoTableOfItsOwnAndZeroesAnExistingOne) {
    CCheck* pCheck = Watch(Leaf(STypW), 0);
    pCheck->m_nMaxRelaxation = 10;
    pCheck->SetImportance(ImportanceStrict);
    EXPECT_EQ(pCheck->m_pRelaxTable, nullptr);
    // Going through normal first makes a table exist. The return to strict must then clear it,
    // including the 10000 in the last entry, or the rule could still be lifted at level 49.
    pCheck->SetImportance(ImportanceNormal);
    pCheck->SetImportance(ImportanceStrict);
    ASSERT_NE(pCheck->m_pRelaxTable, nullptr);
    for (int j = 0; j < 50; ++j) EXPECT_EQ(pCheck->m_pRelaxTable[static_cast<std::size_t>(j)], 0) << j;

    CCheck* pNoMax = Watch(Leaf(STypW), 0);
    pNoMax->SetImportance(ImportanceNormal);
    EXPECT_EQ(pNoMax->m_pRelaxTable, nullptr);  // no table while the top value is not above 0
}

TEST_F(CheckFixture, OptimizeFlagFollowsTheImportanceWithOrWithoutTable) {
    CCheck* pPlain = Watch(Leaf(STypW), 0);
    pPlain->SetImportance(ImportanceOptimize);
    EXPECT_TRUE(pPlain->m_bOptimize);
    pPlain->SetImportance(ImportanceNormal);
    EXPECT_FALSE(pPlain->m_bOptimize);
    CCheck* pTable = Watch(Leaf(STypW), 0);
    pTable->m_nMaxRelaxation = 3;
    pTable->SetImportance(ImportanceOptimize);
    EXPECT_TRUE(pTable->m_bOptimize);
}

TEST_F(CheckFixture, AllowedValueFollowsRelaxationLevelAndTolerance) {
    CSInteger* pWeek = Leaf(STypW);
    CCheck* pCheck = Watch(pWeek, 1);
    pCheck->m_nMaxRelaxation = 10;
    // Text form 1 makes the broken check yield a text, so that an empty text can stand for a
    // satisfied check below. With form -1 the text can be empty although the rule is broken, as
    // ViolationTextsByType shows.
    pCheck->m_nTextForm = 1;
    pCheck->SetImportance(ImportanceNormal);
    pWeek->SetClassValue(0, 3);
    struct Case {
        int nLevel, nTolerance, nAllowed;
        bool bSatisfied, bTolerant;
    };
    // The allowed value is the base 1 plus the larger of relaxation and tolerance, not their sum:
    // level 16 gives 2, so a tolerance of 1 beside it still yields 3. At level 15 the limit is 2
    // and the value 3 still breaks it, yet the check counts as tolerant because it has been given
    // some allowance.
    const Case cases[] = {{0, 0, 1, false, false}, {15, 0, 2, false, true}, {16, 0, 3, true, true},
                          {0, 2, 3, true, true},   {16, 1, 3, true, true},  {49, 0, 10001, true, true},
                          {60, 0, 10001, true, true}, {-5, 0, 1, false, false}};  // levels outside 0..49 are clamped
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.nLevel << " tolerance " << c.nTolerance);
        // The level is a plain field of the generator, read when the check is asked, so changing
        // it needs no call on the check.
        alg.m_nRelaxLevel = c.nLevel;
        pCheck->SetTolerance(0, c.nTolerance);
        EXPECT_EQ(pCheck->GetAllowedAt(0), c.nAllowed);
        EXPECT_EQ(pCheck->IsSatisfied(), c.bSatisfied);
        EXPECT_EQ(pCheck->IsTolerant(), c.bTolerant);
        EXPECT_EQ(pCheck->GetViolationText().empty(), c.bSatisfied);
    }
}

// --- tolerance -------------------------------------------------------------------------

TEST_F(CheckFixture, ToleranceRegistersAndUnregistersTheCheckAsRelaxed) {
    CSInteger* pWeek = Leaf(STypW);
    CCheck* pCheck = Watch(pWeek, 0);
    pCheck->SetImportance(ImportanceHigh);
    CTestSlaveMaster master;
    alg.m_pSlaveMaster = &master;

    pCheck->SetTolerance(3, 0);  // no node, nothing to change
    EXPECT_EQ(pCheck->m_pTolerance, nullptr);
    EXPECT_TRUE(master.m_broadcasts.empty());

    // The two positions lie in different weeks, so they belong to different classes of the
    // week-level body and hold separate tolerances.
    const int p1 = pool.GetPosition(0, 1, 0, 0);
    const int p2 = pool.GetPosition(1, 2, 1, 1);
    pCheck->SetTolerance(p1, 2);
    pCheck->SetTolerance(p2, 1);
    EXPECT_TRUE(pCheck->m_bRelaxed);
    // Two tolerances on one check still make one entry in the list and one in the counters,
    // whereas each effective change is broadcast to the slaves.
    EXPECT_EQ(alg.m_lstRelaxedChecks.GetCount(), 1);
    EXPECT_EQ(alg.m_nRelaxedChecks, 1);
    EXPECT_EQ(alg.m_aRelaxedByImportance[ImportanceHigh], 1);
    EXPECT_EQ(pCheck->GetTolerance(pool.GetPosition(0, 1, 1, 1)), 2);  // the whole week
    EXPECT_EQ(master.m_broadcasts.size(), 2u);

    // The counters follow a change of importance while relaxed.
    pCheck->SetImportance(ImportanceOptimize);
    EXPECT_EQ(alg.m_nRelaxedChecks, 0);
    EXPECT_EQ(alg.m_aRelaxedByImportance[ImportanceHigh], 0);
    EXPECT_EQ(alg.m_aRelaxedByImportance[ImportanceOptimize], 1);
    pCheck->SetImportance(ImportanceHigh);

    pCheck->SetTolerance(p1, 0);
    EXPECT_TRUE(pCheck->m_bRelaxed);  // p2 still relaxed
    pCheck->SetTolerance(p2, 0);
    EXPECT_FALSE(pCheck->m_bRelaxed);
    EXPECT_EQ(alg.m_lstRelaxedChecks.GetCount(), 0);
    EXPECT_EQ(alg.m_nRelaxedChecks, 0);
    EXPECT_EQ(alg.m_aRelaxedByImportance[ImportanceHigh], 0);
    EXPECT_EQ(master.m_broadcasts.back(), (std::pair<CObject*, int>(pCheck, p2)));
    // The master is a local object and is destroyed before the fixture's generator, so the pointer
    // is cleared to keep teardown from reaching a dead object.
    alg.m_pSlaveMaster = nullptr;
}

TEST_F(CheckFixture, TheRelaxedListHoldsEachRelaxedCheckOnceWhateverTheOrderTheyLeaveIn) {
    // Checks relaxed and tightened in a scrambled order (a check leaving from the middle, the
    // first, the last, one leaving twice): the list is always the set of relaxed checks.
    std::vector<CCheck*> checks;
    for (int i = 0; i < 7; ++i) checks.push_back(Watch(Leaf(STypW), 0));
    const int p = pool.GetPosition(0, 1, 0, 0);
    // Each pair is a check number and whether it becomes relaxed. After the first four steps the
    // list holds 0, 1, 2 and 3, and check 1 then leaves from the middle. Check 3 is tightened
    // twice in a row, and checks 0 and 1 come back after leaving, so stale positions in the list
    // would show.
    const std::vector<std::pair<int, bool>> steps = {{0, true},  {1, true},  {2, true},  {3, true},  {1, false},
                                                     {4, true},  {0, false}, {3, false}, {3, false}, {5, true},
                                                     {6, true},  {6, false}, {1, true},  {2, false}, {4, false},
                                                     {5, false}, {0, true},  {1, false}, {0, false}};
    for (std::size_t nStep = 0; nStep < steps.size(); ++nStep) {
        SCOPED_TRACE(testing::Message() << "step " << nStep);
        CCheck* pCheck = checks[static_cast<std::size_t>(steps[nStep].first)];
        pCheck->SetTolerance(p, steps[nStep].second ? 1 : 0);
        // A multiset ignores the order of the list but keeps duplicates, so a check entered twice
        // makes the comparison fail where a plain set would hide it.
        std::multiset<const CObject*> listed(alg.m_lstRelaxedChecks.begin(), alg.m_lstRelaxedChecks.end());
        std::multiset<const CObject*> relaxed;
        for (CCheck* c : checks)
            if (c->m_bRelaxed) relaxed.insert(c);
        EXPECT_EQ(listed, relaxed);
        // The counter can match the list size here because no check has the optimize importance,
        // which is left out of that counter.
        EXPECT_EQ(alg.m_nRelaxedChecks, static_cast<int>(relaxed.size()));
    }
    EXPECT_EQ(alg.m_lstRelaxedChecks.GetCount(), 0);
}

TEST_F(CheckFixture, AbsorbViolationsRaisesToleranceToTheExcess) {
    CSInteger* pDay = Leaf(STypD);
    CCheck* pCheck = Watch(pDay, 1);
    pDay->SetClassValue(0, 4);
    pDay->SetClassValue(3, 2);
    pDay->SetClassValue(5, 1);
    // Class 3 exceeds by only 1 but tolerates 2. Absorbing must neither lower that tolerance to 1
    // nor make a record for it.
    pCheck->SetTolerance(pDay->GetFirstPosition(3), 2);  // already covers class 3
    CFastDObList records;
    pCheck->AbsorbViolations(&records);
    EXPECT_TRUE(pCheck->IsSatisfied());
    // Class 0 has value 4 with 1 allowed, so its tolerance becomes 3 and the value lies exactly on
    // the new limit.
    EXPECT_EQ(pCheck->GetTolerance(pDay->GetFirstPosition(0)), 3);
    EXPECT_EQ(pCheck->GetTolerance(pDay->GetFirstPosition(3)), 2);
    ASSERT_EQ(records.GetCount(), 1);  // only the raised class
    auto* pRecord = static_cast<CKolizia2*>(records.GetAt(0));
    EXPECT_EQ(pRecord->m_pCheck, pCheck);
    EXPECT_EQ(pRecord->m_nPosition, 0);
    EXPECT_EQ(pRecord->m_nThreshold, 1);  // old tolerance 0 + allowed 1
    // The record points at the cell holding the value, while the threshold is kept as it stood
    // before the tolerance was raised.
    EXPECT_EQ(*pRecord->m_pValueCell, 4);
}

TEST_F(CheckFixture, CollisionLimitGoesToTheSlavesChecksOfTheSameIndex) {
    CSIEkvivalenciaPool slavePool(2, 3, 2, 2);
    CTestAlgoritmus slave1(&slavePool), slave2(&slavePool);
    CTestPodmienka p1(&slave1), p2(&slave2);
    // Each slave gets two checks so that index 1 exists there as well. The pointers are dropped
    // because the constructor enters each check in its constraint and generator.
    for (int i = 0; i < 2; ++i) {
        new CCheck(&p1);
        new CCheck(&p2);
    }
    new CCheck(&podm);
    CCheck* pCheck = new CCheck(&podm);
    CTestSlaveMaster master;
    master.m_slaves = {&slave1, &slave2};
    alg.m_pSlaveMaster = &master;
    pCheck->SetCollisionLimit(4);
    EXPECT_EQ(static_cast<CCheck*>(slave1.m_lstChecks.GetAt(1))->m_nCollisionLimit, 4);
    EXPECT_EQ(static_cast<CCheck*>(slave2.m_lstChecks.GetAt(1))->m_nCollisionLimit, 4);
    // The check with index 0 keeps -1, which shows that the limit is matched by index and not
    // spread over a slave's whole list.
    EXPECT_EQ(static_cast<CCheck*>(slave2.m_lstChecks.GetAt(0))->m_nCollisionLimit, -1);
    alg.m_pSlaveMaster = nullptr;
}

// --- collisions -----------------------------------------------------------------------------

TEST_F(CheckFixture, PerPositionCollisionsOnlyWhileCollectingAndForARise) {
    struct Case {
        bool bCollect;
        int nFrom, nTo;
        int nRecords;
    };
    // The allowed value is 1. A rise that ends above it makes a record even when the value was
    // already above, as with 3 to 4. Ending exactly at 1, falling, or a change of 0 makes none,
    // though the value may still be too high.
    const Case cases[] = {{true, 1, 3, 1},  {true, 3, 4, 1},  {true, 4, 3, 0},  {true, 3, 3, 0},
                          {false, 1, 3, 0}, {true, 0, 1, 0},  {true, -2, 2, 1}, {false, 4, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "collect " << c.bCollect << ": " << c.nFrom << " -> " << c.nTo);
        CSInteger* pWeek = Leaf(STypW);
        CCheck* pCheck = Watch(pWeek, 1);
        const int nClass = 4;
        pWeek->SetClassValue(nClass, c.nFrom);
        // The list is emptied after the starting value is set, so that only the change under test
        // can be counted.
        alg.m_lstKolizie.RemoveAll();
        alg.m_bCollectKolizie = c.bCollect;
        pWeek->ApplyChange(nClass, c.nTo - c.nFrom);
        ASSERT_EQ(Records(), c.nRecords);
        if (c.nRecords) {
            EXPECT_EQ(Record(0)->m_pCheck, pCheck);
            EXPECT_EQ(Record(0)->m_nPosition, pWeek->GetFirstPosition(nClass));
            EXPECT_EQ(Record(0)->m_nThreshold, 1);
            EXPECT_EQ(Record(0)->m_pNode, pWeek);
            EXPECT_EQ(*Record(0)->m_pValueCell, c.nTo);
        }
        // Collecting is switched off again so that setting the next case's starting value makes no
        // record.
        alg.m_bCollectKolizie = false;
    }
}

TEST_F(CheckFixture, RelaxationAndToleranceSuppressCollisions) {
    CSInteger* pWeek = Leaf(STypW);
    CCheck* pCheck = Watch(pWeek, 0);
    pCheck->m_nMaxRelaxation = 10;
    pCheck->SetImportance(ImportanceNormal);
    alg.m_bCollectKolizie = true;
    alg.m_nRelaxLevel = 16;  // allowance 2
    // Value 2 equals the allowance at level 16 and passes; the next unit makes 3 > 2, and the
    // record's threshold is the relaxed limit, not the base 0.
    pWeek->ApplyChange(0, 2);
    EXPECT_EQ(Records(), 0);
    pWeek->ApplyChange(0, 1);
    ASSERT_EQ(Records(), 1);
    EXPECT_EQ(Record(0)->m_nThreshold, 2);
    alg.m_nRelaxLevel = 0;
    pCheck->SetTolerance(pWeek->GetFirstPosition(1), 5);
    pWeek->ApplyChange(1, 5);
    EXPECT_EQ(Records(), 1);
    CFastDObList all;
    // This looks at present values under the present limits instead of at past rises. The level is
    // back at 0, so class 0 is judged against 0, while class 1 sits exactly on its tolerance of 5.
    pCheck->CollectCollisions(all);
    ASSERT_EQ(all.GetCount(), 1);  // class 0 (3 > 0); class 1 is tolerated
    EXPECT_EQ(static_cast<CKolizia2*>(all.GetAt(0))->m_nPosition, 0);
    alg.m_bCollectKolizie = false;
}

TEST_F(CheckFixture, WholeCheckCollisionWhenThePenaltyRisesAboveTheLimit) {
    CSInteger* pWeek = Leaf(STypW);
    CCheck* pCheck = Watch(pWeek, 0);
    pCheck->SetImportance(ImportanceNormal);
    pCheck->SetCollisionLimit(2);
    alg.m_bCollectKolizie = true;
    // Class 0 is above its allowed 0 here, but with a collision limit set the check is judged as a
    // whole, so no per-position record appears. The limit is compared with the summed excess, not
    // with points, which would be 200 already.
    pWeek->ApplyChange(0, 2);  // penalty 2: not above
    EXPECT_EQ(Records(), 0);
    pWeek->ApplyChange(1, 1);  // penalty 3
    ASSERT_EQ(Records(), 1);
    // A record without a check marks a whole-check collision; its node is the penalty node and its
    // position is 0.
    EXPECT_EQ(Record(0)->m_pCheck, nullptr);
    EXPECT_EQ(Record(0)->m_nPosition, 0);
    EXPECT_EQ(Record(0)->m_nThreshold, 2);
    EXPECT_EQ(Record(0)->m_pNode, pCheck->m_pPenalty);
    EXPECT_EQ(*Record(0)->m_pValueCell, 3);
    pWeek->ApplyChange(1, -1);  // a fall records nothing
    EXPECT_EQ(Records(), 1);
    alg.m_bCollectKolizie = false;
    // Class 1 goes to 4 and the penalty to 2 + 4 = 6 without a record. CollectCollisions must
    // still find it afterwards, since it works from the current state and not from the collecting
    // flag.
    pWeek->ApplyChange(1, 4);  // not collecting
    EXPECT_EQ(Records(), 1);
    CFastDObList all;
    pCheck->CollectCollisions(all);
    ASSERT_EQ(all.GetCount(), 1);  // the whole check's record, no per-position ones
    EXPECT_EQ(static_cast<CKolizia2*>(all.GetAt(0))->m_pNode, pCheck->m_pPenalty);
}

TEST(CheckKolizia, RecordsComeFromAndReturnToTheThreadsFreeList) {
    CKolizia2* p = AllocKolizia();
    // The count is taken after the allocation, so it does not matter whether the record came from
    // the free list or from fresh memory.
    const int nFree = CKolizia2::GetThreadFreeCount();
    delete p;
    EXPECT_EQ(CKolizia2::GetThreadFreeCount(), nFree + 1);
}

// --- watch forms and output ----------------------------------------------------------------

TEST_F(CheckFixture, WatchFormsBuildTheirBodiesAndOutputs) {
    CSInteger* pA = Leaf(STypW);
    CSInteger* pB = Leaf(STypW);
    pA->SetClassValue(0, 5);
    pB->SetClassValue(0, 3);
    CCheck* pSum = new CCheck(&podm);
    // The second node is subtracted: 5 - 3 = 2, which is above the allowed 1. The output is the
    // first node itself, not the difference that the check judges.
    pSum->WatchSumOf(pA, pB, 1);
    EXPECT_EQ(pSum->m_pBody->GetValue(0), 2);
    EXPECT_EQ(pSum->GetOutputNode(), pA);
    EXPECT_FALSE(pSum->IsSatisfied());

    CSInteger* pLimit = Leaf(STypW);
    CSInteger* pSub = Leaf(STypW);
    pLimit->SetClassValue(0, 2);
    pSub->SetClassValue(0, 1);
    CCheck* pExcess = new CCheck(&podm);
    // Output and body differ: the output is the excess over the limit node, cut off at 0, and the
    // body also subtracts the third node. For week 0 that is 5 - 2 = 3 and then 3 - 1 = 2, judged
    // against 0.
    pExcess->WatchExcess(pLimit, pA, pSub);
    EXPECT_EQ(pExcess->GetOutputNode()->GetValue(0), 3);  // max(0, 5 - 2)
    EXPECT_EQ(pExcess->m_pBody->GetValue(0), 2);          // minus 1
    EXPECT_EQ(pExcess->m_nAllowed, 0);

    // A plain watch: the output gets the allowed value as a threshold on first request.
    CCheck* pPlain = Watch(pA, 2);
    EXPECT_EQ(pPlain->m_nOutputThreshold, 2);
    // The first request builds a separate node showing max(0, 5 - 2) = 3 and resets the stored
    // threshold to 0. Later requests return that same node, so the threshold is not applied a
    // second time.
    CSInteger* pOutput = pPlain->GetOutputNode();
    EXPECT_NE(pOutput, pA);
    EXPECT_EQ(pOutput->GetValue(0), 3);
    EXPECT_EQ(pPlain->GetOutputNode(), pOutput);
    EXPECT_EQ(pPlain->m_nOutputThreshold, 0);
    EXPECT_EQ(Watch(nullptr, 0)->GetOutputNode(), nullptr);
}

// --- factories -----------------------------------------------------------------------------

TEST_F(CheckFixture, ParameterCheckIsViolatedWhileTheVariableHasNoValue) {
    CTestParameter variable(&pool, 3);
    CCheck* pCheck = CreateParameterCheck(&podm, &variable);
    EXPECT_EQ(variable.m_pCheck, pCheck);
    EXPECT_EQ(pCheck->m_nTyp, CheckTypeParameter);
    EXPECT_EQ(pCheck->m_nMaxRelaxation, 1);
    EXPECT_EQ(pCheck->m_nOutputThreshold, 0);
    // A fresh variable has no value, so the check starts out broken; choosing any one value is
    // what satisfies it.
    EXPECT_FALSE(pCheck->IsSatisfied());
    variable.SetValue(2);
    EXPECT_TRUE(pCheck->IsSatisfied());
}

TEST_F(CheckFixture, ValueGroupCheckAllowsOneKeyInTheWholeYear) {
    CRokObject keyA, keyB;
    CRokObject* const pNone = GetValueGroupPlaceholderKey();
    EXPECT_EQ(GetValueGroupPlaceholderKey(), pNone);
    CTestParameter x(&pool, 3), y(&pool, 2);
    // Values are numbered by their place in the key list: x = 0 means key A, 1 key B and 2 the
    // placeholder; y = 0 means key A and 1 no key at all.
    const std::vector<SValueGroupEntry> entries = {{&x, {&keyA, &keyB, pNone}}, {&y, {&keyA, nullptr}}};
    CCheck* pCheck = CreateValueGroupCheck(&podm, entries);
    // A, B and the doubled placeholder can make 4 at most, which is 3 above the one allowed.
    EXPECT_EQ(pCheck->m_nMaxRelaxation, 3);  // groups A, B and the placeholder twice
    struct Case {
        int nX, nY;
        bool bSatisfied;
    };
    // Here -1 means no value. Both variables on key A count once, while B with A makes two keys
    // and breaks the rule. The placeholder breaks it alone because it counts twice, and a null key
    // adds nothing, so y = 1 passes beside A.
    const Case cases[] = {{-1, -1, true}, {0, 0, true},   {1, -1, true}, {1, 0, false},
                          {2, -1, false}, {-1, 1, true},  {0, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x=" << c.nX << " y=" << c.nY);
        x.SetValue(c.nX);
        y.SetValue(c.nY);
        EXPECT_EQ(pCheck->IsSatisfied(), c.bSatisfied);
    }
}

// --- texts ---------------------------------------------------------------------------------

TEST(CheckTexts, TypeNames) {
    // Translations are shared between tests, so the table is cleared before use and again at the
    // end. Only two texts are registered, which lets the other cases show that an unregistered key
    // is returned as it is.
    ClearTranslations();
    RegisterTranslation("#3451", "Max lessons");
    RegisterTranslation("#3879", "per term");
    struct Case {
        int nType;
        const char* pName;
    };
    const Case cases[] = {{-1, "CUSTOM"},
                          {CheckTypeCustom, "CUSTOM"},
                          {CheckTypeParameter, "#3915"},
                          {CheckTypeMaxCardsAtAllowed, "Max lessons"},
                          {CheckTypeMaxCardsAtAllowedByCards, "Max lessons (per term)"},
                          {CheckTypeMaxEmptyDaysInTerm, "Max free days between cards per all weeks"},
                          {CheckTypeMaxStudents, "#3467"},
                          {CheckTypeMaxStudentsPerTerm, "#3467"},
                          {CheckTypeTogether, "#3484 (A=B)"},
                          {CheckTypeMaxAWithoutB, "#3626 (A<B)"},
                          {CheckTypeMaxDaysSamePeriodYear, "#3240 (#3848)"},
                          {CheckTypeMaxGapsPerWeekFromDayStart, "#3461 (Israel)"},
                          {CheckTypeMaxGapsPerDayToLastAllowed, "#4307"},
                          {76, "Check???"},
                          {1000, "Check???"},
                          {-2, "Check???"}};
    for (const Case& c : cases) EXPECT_EQ(CCheck::GetTypeName(c.nType), c.pName) << c.nType;
    ClearTranslations();
}

TEST_F(CheckFixture, ViolationTextsByType) {
    CSInteger* pWeek = Leaf(STypW);
    // The numbers are all different, so each text reveals its source: 4 comes from the body, 7
    // from the shown node, 3 is the limit and 2 the allowed exceptions.
    pWeek->SetClassValue(2, 4);
    CSInteger* pShown = Leaf(STypD);
    pShown->SetClassValue(1, 7);
    struct Case {
        int nType, nTextForm;
        const char* pText;
    };
    const Case cases[] = {{CheckTypeMinPeriodsPerLessonDay, -1, "-1<3"},
                          {CheckTypeMaxPeriodsPerDay, -1, "4>3"},
                          {CheckTypeMaxGapsPerDay, -1, "7>3"},
                          {CheckTypeMinStudents, -1, "7<3"},
                          {CheckTypeMaxStudents, -1, "7>3"},
                          {CheckTypeMaxFirstPeriodsPerWeek, 1, "7>3"},
                          {CheckTypeMaxFirstPeriodsPerWeek, 2, "7>3, Allowed exceptions: 4>2"},
                          {CheckTypeMaxFirstPeriodsPerWeek, -1, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nType);
        CCheck* pCheck = Watch(pWeek, 0);
        pCheck->m_nTyp = c.nType;
        pCheck->m_nTextForm = c.nTextForm;
        pCheck->m_nLimit = 3;
        pCheck->m_nAllowedExceptions = 2;
        pCheck->m_pShownNode = pShown;
        EXPECT_EQ(pCheck->GetViolationText(), c.pText);
    }
    // Value 4 with 4 allowed satisfies the rule, so the text is empty although the type would have
    // one.
    CCheck* pSatisfied = Watch(pWeek, 4);
    pSatisfied->m_nTyp = CheckTypeMaxPeriodsPerDay;
    EXPECT_EQ(pSatisfied->GetViolationText(), "");
}

TEST_F(CheckFixture, DeveloperTreeEntry) {
    CSInteger* pWeek = Leaf(STypW);
    pWeek->SetClassValue(0, 2);
    CCheck* pCheck = Watch(pWeek, 1);
    pCheck->m_nLimit = 1;
    pCheck->m_sName = "A";
    SDumpLinks root;
    pCheck->FillDebugInfo(root);
    EXPECT_EQ(root.m_strCaption, "CHECK custom A: 1 FAIL (Podm)");
    EXPECT_EQ(root.m_childKeys, (std::vector<std::string>{"plochy", "check", "chyba"}));
    SDumpLinks body;
    // The key selects what is filled in. Without a key the entry gets the check's headline and the
    // keys of its children; with this one it gets the body node as a child object.
    body.m_strKey = "check";
    pCheck->FillDebugInfo(body);
    EXPECT_EQ(body.m_strCaption, "Check, ok=1");
    ASSERT_EQ(body.m_childObjects.GetCount(), 1);
    EXPECT_EQ(body.m_childObjects.GetAt(0), pWeek);
}

// --- a random stream against a from-scratch recomputation -----------------------------------

namespace {

using pux_oracle::RandInt;
using pux_oracle::Rng;

/// The points of a check computed from its body's values: weight x the sum of the excess
/// over every unit of the body's level.
std::int64_t ScratchPoints(const CCheck& check, const CSIEkvivalenciaPool& pool) {
    // Relaxation and tolerance are left out on purpose: they affect satisfaction and collisions
    // but not the cost.
    if (!check.m_pBody || check.m_nImportance < -1) return 0;
    std::int64_t nWeight = CCheck::GetImportanceWeight(check.m_nImportance);
    const int nLevel = check.m_pBody->GetSTyp();
    if (nLevel == STypY) nWeight *= pool.GetDim(STypT) * pool.GetDim(STypW);
    if (nLevel == STypT) nWeight *= pool.GetDim(STypW);
    std::int64_t nExcess = 0;
    // Stepping by the level's stride visits one position per unit, so a class that joins several
    // units is counted once for each. A class of 3 weeks with an excess of 2 gives 6, not 2. With
    // an allowed value of -1 even a value of 0 costs 1 per unit.
    for (int p = 0; p < pool.GetPositionCount(); p += pool.GetStride(nLevel))
        nExcess += std::max(0, check.m_pBody->GetValue(p) - check.m_nAllowed);
    return nWeight * nExcess;
}

// Visits single positions rather than units, since tolerance is asked by position. The larger of
// relaxation and tolerance applies, as in GetAllowedAt, so adding the two would accept too much.
bool ScratchSatisfied(const CCheck& check, const CSIEkvivalenciaPool& pool, int nRelaxation) {
    for (int p = 0; p < pool.GetPositionCount(); ++p)
        if (check.m_pBody->GetValue(p) > check.m_nAllowed + std::max(nRelaxation, check.GetTolerance(p))) return false;
    return true;
}

// Builds a small random network with checks on it, applies 60 random steps and verifies after each
// one. Returns an empty string on success, otherwise the seed, the step and the difference. All
// randomness comes from the one generator, so a seed repeats its run exactly as long as the order
// of draws is kept.
std::string RunCheckStream(std::uint64_t nSeed) {
    Rng rng(nSeed);
    CSIEkvivalenciaPool pool(RandInt(rng, 1, 2), RandInt(rng, 1, 3), RandInt(rng, 1, 3), RandInt(rng, 1, 3));
    CTestAlgoritmus alg(&pool);
    CFastDObList nodes;
    std::vector<CSInteger*> leaves, all;
    for (int i = RandInt(rng, 2, 4); i > 0; --i) {
        const int nLevel = RandInt(rng, 0, kLevelCount - 1);
        auto* p = new CSInteger(nLevel, &nodes);
        p->SetEkvivalencia(pux_oracle::RandomPartition(pool, nLevel, rng));
        p->SetAlgoritmus(&alg);
        // The values are set before any check exists, so the first verification also tests that
        // checks take in values already present.
        for (int c = 0; c < p->GetClassCount(); ++c) p->ApplyChange(c, RandInt(rng, -1, 3));
        leaves.push_back(p);
        all.push_back(p);
    }
    for (int i = RandInt(rng, 0, 3); i > 0; --i) {
        auto* pSum = new CTestSum(RandInt(rng, 0, kLevelCount - 1), &nodes);
        pSum->SetAlgoritmus(&alg);
        // Sources are picked only from nodes made earlier, so sums may build on sums but no cycle
        // can arise. When both picks fall on the same node it is added once, with a positive sign.
        const int a = RandInt(rng, 0, static_cast<int>(all.size()) - 1);
        const int b = RandInt(rng, 0, static_cast<int>(all.size()) - 1);
        pSum->AddSource(all[static_cast<std::size_t>(a)]);
        if (b != a) pSum->AddNegativeSource(all[static_cast<std::size_t>(b)]);
        all.push_back(pSum);
    }
    CTestPodmienka podm(&alg);
    std::vector<CCheck*> checks;
    auto pick = [&](const std::vector<CSInteger*>& v) { return v[static_cast<std::size_t>(RandInt(rng, 0, static_cast<int>(v.size()) - 1))]; };
    for (int i = RandInt(rng, 1, 4); i > 0; --i) {
        CCheck* pCheck = CreateNodeCheck(&podm, pick(all), RandInt(rng, -1, 3));
        // Set before the importance, because the relaxation table is built there; a maximum of 0
        // covers checks without a table.
        pCheck->m_nMaxRelaxation = RandInt(rng, 0, 4);
        if (RandInt(rng, 0, 3) == 0) pCheck->SetCollisionLimit(RandInt(rng, 0, 3));
        pCheck->SetImportance(RandInt(rng, 0, 7));
        checks.push_back(pCheck);
    }

    int nStepRecords = 0;  // records made before the present step
    // Returns an empty string when all agrees. The total is compared as one sum over all checks,
    // so a difference is reported for the phase and not for a single check, while satisfaction is
    // compared check by check.
    auto verify = [&](const std::string& phase) -> std::string {
        std::int64_t nTotal = 0;
        for (CCheck* pCheck : checks) {
            nTotal += ScratchPoints(*pCheck, pool);
            if (pCheck->IsSatisfied() != ScratchSatisfied(*pCheck, pool, pCheck->GetRelaxation()))
                return phase + ": satisfaction of check " + std::to_string(pCheck->m_nIndex) + " differs";
        }
        if (nTotal != alg.m_nBody)
            return phase + ": total " + std::to_string(alg.m_nBody) + ", from scratch " + std::to_string(nTotal);
        // Only records of the present step are examined. Older ones were made under flags, limits
        // and importances that may have changed since, so the rules below would judge them
        // wrongly.
        for (int r = nStepRecords; r < alg.m_lstKolizie.GetCount(); ++r) {
            auto* pRecord = static_cast<CKolizia2*>(alg.m_lstKolizie.GetAt(r));
            if (!alg.m_bCollectKolizie) return phase + ": a record while not collecting";
            // A record that names its check is a per-position one. It must not come from a check
            // that is judged as a whole or is disabled.
            if (pRecord->m_pCheck && (pRecord->m_pCheck->m_nCollisionLimit >= 0 || pRecord->m_pCheck->IsDisabled()))
                return phase + ": a per-position record of a whole-check or disabled check";
        }
        return {};
    };
    auto fail = [&](const std::string& e) { return "seed=" + std::to_string(nSeed) + " " + e; };
    if (std::string e = verify("after building"); !e.empty()) return fail(e);

    for (int s = 0; s < 60; ++s) {
        // The 20 values set the mix of steps: 11 change a leaf, 2 an importance, 1 the relaxation
        // level, 2 the collecting flag, 2 a tolerance, 1 a collision limit and 1 the watched body.
        const int nWhat = RandInt(rng, 0, 19);
        CCheck* pCheck = checks[static_cast<std::size_t>(RandInt(rng, 0, static_cast<int>(checks.size()) - 1))];
        std::string strStep = "step " + std::to_string(s);
        nStepRecords = alg.m_lstKolizie.GetCount();
        if (nWhat < 11) {
            CSInteger* pLeaf = pick(leaves);
            const int c = RandInt(rng, 0, pLeaf->GetClassCount() - 1);
            const int nDelta = RandInt(rng, -3, 3);
            const int nBefore = alg.m_lstKolizie.GetCount();
            pLeaf->ApplyChange(c, nDelta);
            // A check whose body is the leaf itself gets exactly one change: its record is known.
            for (CCheck* pWatcher : checks) {
                // Sums are skipped because one leaf change may reach them as several changes or
                // none, so their record count cannot be foretold. Whole-check watchers are skipped
                // because their records name no check.
                if (pWatcher->m_pBody != pLeaf || pWatcher->m_nCollisionLimit >= 0) continue;
                const int p = pLeaf->GetFirstPosition(c);
                // Can be judged after the change, since changing a leaf moves neither the
                // relaxation level nor the tolerance. The value has to have risen and to end above
                // the allowed one.
                const bool bExpected = alg.m_bCollectKolizie && nDelta > 0 && !pWatcher->IsDisabled() &&
                                       pLeaf->GetClassValue(c) > pWatcher->GetAllowedAt(p);
                int nFound = 0;
                for (int r = nBefore; r < alg.m_lstKolizie.GetCount(); ++r) {
                    auto* pRecord = static_cast<CKolizia2*>(alg.m_lstKolizie.GetAt(r));
                    // Several checks may watch the same leaf, and each makes its own record, so
                    // those of the others are passed over.
                    if (pRecord->m_pCheck != pWatcher) continue;
                    ++nFound;
                    if (pRecord->m_nPosition != p || pRecord->m_nThreshold != pWatcher->GetAllowedAt(p))
                        return fail(strStep + ": wrong collision record");
                }
                if (nFound != (bExpected ? 1 : 0)) return fail(strStep + ": " + std::to_string(nFound) + " records of a leaf body");
            }
        } else if (nWhat < 13) {
            pCheck->SetImportance(RandInt(rng, -1, 7), RandInt(rng, 0, 3) == 0 ? 2 : -1);
        } else if (nWhat < 14) {
            alg.m_nRelaxLevel = RandInt(rng, 0, 49);
        } else if (nWhat < 16) {
            alg.m_bCollectKolizie = !alg.m_bCollectKolizie;
            nStepRecords = alg.m_lstKolizie.GetCount();
        } else if (nWhat < 18) {
            // A tolerance of 0 is drawn as well, so checks both enter and leave the relaxed list;
            // its length must equal the number of checks marked relaxed.
            pCheck->SetTolerance(RandInt(rng, 0, pool.GetPositionCount() - 1), RandInt(rng, 0, 2));
            std::int64_t nRelaxed = 0;
            for (CCheck* p : checks) nRelaxed += p->m_bRelaxed;
            if (nRelaxed != alg.m_lstRelaxedChecks.GetCount()) return fail(strStep + ": relaxed list out of step");
        } else if (nWhat < 19) {
            // Drawing -1 returns the check to per-position collisions, so both modes alternate
            // within one run.
            pCheck->SetCollisionLimit(RandInt(rng, -1, 3));
        } else {
            // The new body may be of another level or even the same node; the next verification
            // shows whether the old cost was fully replaced.
            pCheck->WatchNode(pick(all), RandInt(rng, -1, 3));
        }
        if (std::string e = verify(strStep); !e.empty()) return fail(e);
    }
    return {};
}

}  // namespace

TEST(CheckProperty, CostFollowsTheNodesIncrementallyAndEqualsRecomputation) {
    // With this variable set, only the given seed is run, which repeats a failure reported as
    // "seed=...". Text that is not a number is read as seed 0.
    if (const char* pSeed = std::getenv("PUX_ORACLE_SEED")) {
        const std::string e = RunCheckStream(std::strtoull(pSeed, nullptr, 10));
        EXPECT_TRUE(e.empty()) << e;
        return;
    }
    int nFailures = 0;
    // Stops after five failing seeds, so that one broken rule does not flood the output with up to
    // 300 similar messages.
    for (std::uint64_t nSeed = 1; nSeed <= 300 && nFailures < 5; ++nSeed) {
        const std::string e = RunCheckStream(nSeed);
        if (!e.empty()) {
            ++nFailures;
            ADD_FAILURE() << e;
        }
    }
}
