// Day-shape nodes: the required block of each day, the day count that trims the day's
// edges, the switchable day copy and the periods between occupied neighbours.

#include <gtest/gtest.h>

#include <vector>

#include "PlacementTestDoubles.h"
#include "TestNodeKinds.h"
#include "engine/expressions/CRiesenieNepriame.h"
#include "engine/expressions/CSIntegerDayShape.h"
#include "engine/expressions/CSIntegerEdge.h"
#include "engine/expressions/CSIntegerSequence.h"

using pux_test::CTestProbe;
using pux_test::CTestRequestProbe;
using pux_test::NewOccupancy;
using pux_test::ValuesAt;

namespace {

// Every position list in these tests counts through both days, so position 8 is period 0 of day 1
// and 15 is the last period of day 1. Requests are written as {position, target, at least}: a
// false third field asks for a value no higher than the target, a true one for a value no lower.
struct DayShapeFixture : ::testing::Test {
    // Two days of eight periods: position = 8 * day + period.
    CSIEkvivalenciaPool pool{1, 1, 2, 8};
    // Declared after the pool and so destroyed before it, because the nodes registered here use
    // partitions obtained from that pool.
    CFastDObList owner;

    // Builds a node with one value per day. Under the day partition, writing the first period of a
    // day sets the value for the whole day, so {3, 4} reads 3 at positions 0 to 7 and 4 at 8 to
    // 15. More than two values would address positions outside the pool.
    CSInteger* NewDayValues(const std::vector<int>& values) {
        auto* p = new CSInteger(STypD, &owner);
        p->SetEkvivalencia(pool.GetLevelEkvivalencia(STypD));
        for (std::size_t d = 0; d < values.size(); ++d) p->SetValue(static_cast<int>(d) * 8, values[d]);
        return p;
    }
};

}  // namespace

TEST_F(DayShapeFixture, BlockMarksItsUsablePeriods) {
    struct Case {
        int nStart, nEnd;
        std::vector<int> startExtender, endExtender;  // occupied periods of day 0 (empty: none set)
        std::vector<int> expected;
        int nEffectiveStart, nEffectiveEnd;
    };
    // A start after the end, as in 5..2, marks nothing, yet both bounds are still reported
    // unchanged rather than being normalised to an empty range.
    const Case cases[] = {
        {2, 5, {}, {}, {0, 0, 1, 1, 1, 1, 0, 0}, 2, 5},
        {2, 9, {}, {}, {0, 0, 1, 1, 1, 1, 1, 1}, 2, 7},  // an end beyond the day ends at its last period
        {3, 5, {0}, {}, {0, 1, 1, 1, 1, 1, 0, 0}, 1, 5},  // the start extender at period 0 moves the start to 1
        {3, 4, {}, {7}, {0, 0, 0, 1, 1, 1, 1, 0}, 3, 6},  // the end extender at 7 moves the end to 6
        {5, 2, {}, {}, {0, 0, 0, 0, 0, 0, 0, 0}, 5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nStart << ".." << c.nEnd);
        CFastDObList local;
        CSInteger* pStart = NewDayValues({c.nStart, 0});
        CSInteger* pEnd = NewDayValues({c.nEnd, -1});
        // All of day 0 is usable, so the bounds alone decide the expected pattern. Position 9 is
        // usable too, which shows that day 1 stays empty because of its bounds and not for want of
        // usable periods.
        CSInteger* pUsable = NewOccupancy(pool, local, {0, 1, 2, 3, 4, 5, 6, 7, 9});
        auto* pBlok = new CSIntegerBlok(&local);
        pBlok->SetSources(nullptr, pStart, pEnd, pUsable);
        if (!c.startExtender.empty() || !c.endExtender.empty())
            pBlok->SetExtenders(c.startExtender.empty() ? nullptr : NewOccupancy(pool, local, c.startExtender),
                                c.endExtender.empty() ? nullptr : NewOccupancy(pool, local, c.endExtender));
        EXPECT_EQ(ValuesAt(pBlok, 0, 8), c.expected);
        EXPECT_EQ(pBlok->m_BlokStart.GetValue(0), c.nEffectiveStart);
        EXPECT_EQ(pBlok->m_BlokEnd.GetValue(0), c.nEffectiveEnd);
        EXPECT_EQ(ValuesAt(pBlok, 8, 8), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0}));  // day 1: 0 .. -1
        // Period 3 lies inside the block in the first four cases, so this checks that a change in
        // the usable source reaches a block that is already built.
        pUsable->SetValue(3, 0);
        EXPECT_EQ(pBlok->GetValue(3), 0);
    }
}

TEST_F(DayShapeFixture, SuspendedBlockIgnoresChangesUntilResumed) {
    CSInteger* pStart = NewDayValues({2, 2});
    CSInteger* pEnd = NewDayValues({3, 3});
    CSInteger* pUsable = NewOccupancy(pool, owner, {2, 3, 10, 11});
    auto* pBlok = new CSIntegerBlok(&owner);
    pBlok->SetSources(nullptr, pStart, pEnd, pUsable);
    pBlok->SetSuspended(true);
    pEnd->SetValue(0, 5);
    pUsable->SetValue(4, 1);
    // Period 4 needs both changes to become 1: the end moved from 3 to 5, and the period made
    // usable. Neither may show while the block is suspended.
    EXPECT_EQ(pBlok->GetValue(4), 0);
    pBlok->SetSuspended(false);
    EXPECT_EQ(pBlok->GetValue(4), 1);
    EXPECT_EQ(pBlok->m_BlokEnd.GetValue(0), 5);
}

TEST_F(DayShapeFixture, BlockReachedThroughAnExtenderOffersToEmptyIt) {
    CSInteger* pStart = NewDayValues({4, 4});
    CSInteger* pEnd = NewDayValues({5, 5});
    CSInteger* pUsable = NewOccupancy(pool, owner, {0, 1, 2, 3, 4, 5, 6, 7});
    auto* pExtender = new CTestRequestProbe(STypH, &owner);
    pExtender->SetEkvivalencia(pool.GetFullEkvivalencia());
    pExtender->SetValue(0, 1);
    pExtender->SetValue(1, 1);
    auto* pBlok = new CSIntegerBlok(&owner);
    pBlok->SetSources(nullptr, pStart, pEnd, pUsable);
    pBlok->SetExtenders(pExtender, nullptr);
    // The earliest occupied extender period decides the start: with 0 and 1 both set, the start
    // becomes 0 + 1 = 1, not 2.
    ASSERT_EQ(ValuesAt(pBlok, 0, 8), (std::vector<int>{0, 1, 1, 1, 1, 1, 0, 0}));
    CFastDObList moves;
    // Emptying period 0 alone would leave the start at 1 + 1 = 2, still covering the requested
    // period, and emptying period 1 alone would leave it at 1. Only the two together free period
    // 2, hence one compound and not two alternatives.
    pBlok->GetRiesenia({2, 0, 0}, moves);
    ASSERT_EQ(moves.GetCount(), 1);  // periods 1 and 0 of the extender, together
    auto* pCompound = DynamicDowncast<CRiesenieNepriameCompound>(moves.GetAt(0));
    ASSERT_NE(pCompound, nullptr);
    EXPECT_EQ(pCompound->GetCount(), 2);
    moves.RemoveAll();
    pBlok->GetRiesenia({4, 0, 0}, moves);  // inside the block's own start: nothing
    // Period 2 already holds 1, so a request for at least 1 is met and adds nothing.
    pBlok->GetRiesenia({2, 1, 1}, moves);
    EXPECT_EQ(moves.GetCount(), 0);
}

TEST_F(DayShapeFixture, DayEdgeCountTrimsFirstAndLastLesson) {
    auto* pSource = new CTestRequestProbe(STypH, &owner);
    pSource->SetEkvivalencia(pool.GetFullEkvivalencia());
    pSource->SetValue(4, 1);
    auto* pCount = new CSIntegerSumDenOkraj(&owner);
    pCount->SetSource(pSource);
    EXPECT_EQ(pCount->GetValue(0), 1);
    CFastDObList moves;
    pCount->GetRiesenia({0, 0, 0}, moves);
    ASSERT_EQ(pSource->m_requests.size(), 1u);  // the only occupied period is first and last
    EXPECT_EQ(pSource->m_requests[0].m_nPosition, 4);
    // The values 3, 1 and 3 at periods 2, 4 and 6 give 3 and not 7: occupied periods are counted,
    // whatever number they hold.
    for (int q : {2, 6}) pSource->SetValue(q, 3);
    EXPECT_EQ(pCount->GetValue(0), 3);
    pSource->m_requests.clear();
    // Going from 3 to 2 asks for the first occupied period, 2, and the last, 6. The middle one, 4,
    // is left alone, since removing it would open a gap instead of shortening the day.
    pCount->GetRiesenia({0, 2, 0}, moves);
    ASSERT_EQ(pSource->m_requests.size(), 2u);
    EXPECT_EQ(pSource->m_requests[0].m_nPosition, 2);
    EXPECT_EQ(pSource->m_requests[1].m_nPosition, 6);
    pSource->m_requests.clear();
    pCount->GetRiesenia({0, 4, 1}, moves);  // at least: the step move only, no trim
    EXPECT_TRUE(pSource->m_requests.empty());
}

TEST_F(DayShapeFixture, SwitchAppliesOnlyTheDifferences) {
    CSInteger* pOld = NewDayValues({3, 4});
    CSInteger* pSame = NewDayValues({3, 4});
    CSInteger* pOther = NewDayValues({3, 7});
    auto* pSwitch = new CSIntegerSwitchD(&owner);
    pSwitch->SetSource(pOld);
    EXPECT_EQ(pSwitch->GetValue(8), 4);
    CTestProbe probe;
    pSwitch->AddListener(SIListenerInt, &probe);
    // Drops whatever was reported during registration, so that the counts below belong to the
    // source changes alone.
    probe.m_calls.clear();
    // A different node with equal values on both days must not notify listeners.
    pSwitch->SetSource(pSame);
    EXPECT_TRUE(probe.m_calls.empty());
    // Day 0 is 3 in both sources and stays silent; day 1 goes from 4 to 7, giving the single call
    // with delta 7 - 4 = 3.
    pSwitch->SetSource(pOther);
    ASSERT_EQ(probe.m_calls.size(), 1u);
    EXPECT_EQ(probe.m_calls[0].nDelta, 3);
    pOld->SetValue(0, 9);  // the old source no longer reaches it
    EXPECT_EQ(pSwitch->GetValue(0), 3);
    pOther->SetValue(0, 5);
    EXPECT_EQ(pSwitch->GetValue(0), 5);
}

TEST_F(DayShapeFixture, SingleCardBetweenOccupiedNeighbours) {
    auto* pPrevious = new CTestRequestProbe(STypH, &owner);
    auto* pNext = new CTestRequestProbe(STypH, &owner);
    pPrevious->SetEkvivalencia(pool.GetFullEkvivalencia());
    pNext->SetEkvivalencia(pool.GetFullEkvivalencia());
    pNext->SetValue(1, 1);
    auto* pNode = new CSSingleCardRequired(pPrevious, pNext, &owner);
    // The first period of a day has no previous neighbour, so the next one, set at period 1, is
    // enough for it. The inner periods need both neighbours and stay 0.
    EXPECT_EQ(ValuesAt(pNode, 0, 8), (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(pNode->GetValue(15), 0);  // the last period needs its previous neighbour
    pPrevious->SetValue(14, 1);
    EXPECT_EQ(pNode->GetValue(15), 1);
    pPrevious->SetValue(3, 1);
    pNext->SetValue(5, 1);
    EXPECT_EQ(pNode->GetValue(4), 1);
    CFastDObList moves;
    // Emptying either neighbour would bring period 4 to 0, so each source is asked once, at its
    // own side: 4 - 1 = 3 and 4 + 1 = 5.
    pNode->GetRiesenia({4, 0, 0}, moves);
    ASSERT_EQ(pPrevious->m_requests.size(), 1u);
    ASSERT_EQ(pNext->m_requests.size(), 1u);
    EXPECT_EQ(pPrevious->m_requests[0].m_nPosition, 3);
    EXPECT_EQ(pNext->m_requests[0].m_nPosition, 5);
    // Both requests are already met: period 4 holds 1 and may stay at 1, and period 5 holds 0. The
    // recorded requests were not cleared, so a size still at 1 proves that nothing was added.
    pNode->GetRiesenia({4, 1, 0}, moves);
    pNode->GetRiesenia({5, 0, 0}, moves);
    EXPECT_EQ(pPrevious->m_requests.size(), 1u);
}

// Kinds that read neighbouring periods split the classes of their sources whose neighbours
// differ: in a zero-union partition, period 2 of both days shares one class while period 1
// of day 0 is a class of its own.
TEST_F(DayShapeFixture, NeighbourReadingKindsSplitClassesWhoseNeighboursDiffer) {
    CSIEkvivalenciaPool small{1, 1, 2, 4};
    CFastDObList local;
    // The masks meet only at position 1, which gets its own class; all the other positions fall
    // together into one. A node that simply took over these classes could not hold different
    // values at 2 and 6.
    CSIEkvivalencia* pZeroUnion =
        small.GetMaskEkvivalencia(STypD, 0b01)->CombineWithZeroUnion(small.GetMaskEkvivalencia(STypH, 0b10));
    auto* pSource = new CSInteger(STypH, &local);
    pSource->SetEkvivalencia(pZeroUnion);
    ASSERT_EQ(pSource->GetClassOf(2), pSource->GetClassOf(6));
    ASSERT_NE(pSource->GetClassOf(1), pSource->GetClassOf(5));
    // Being 1 everywhere, this next neighbour leaves the previous one alone to decide the
    // single-card value.
    auto* pAlways = new CSInteger(STypH, &local);
    pAlways->BindPool(&small);
    pAlways->SetAllValues(1);
    auto* pSingle = new CSSingleCardRequired(pSource, pAlways, &local);
    auto* pExtend = new CSIntegerHodinaExtend(pSource, 1, &local);
    auto* pRun = new CSIntegerSekvencia(pSource, &local);
    pSource->SetValue(1, 1);  // period 1 of day 0 only
    EXPECT_EQ(pSingle->GetValue(2), 1);
    EXPECT_EQ(pSingle->GetValue(6), 0);
    EXPECT_EQ(pExtend->GetValue(2), 1);
    EXPECT_EQ(pExtend->GetValue(6), 0);
    // One write fills the whole shared class, so after the next line the source reads 1,0,1,1 on
    // day 0 and 1,1,1,1 on day 1.
    pSource->SetValue(0, 1);  // every other position
    pSource->SetValue(1, 0);
    // Each run's length stands at its first period, with 0 elsewhere: 1 at position 0, 2 at
    // position 2 and 4 at position 4. The run ending day 0 does not join the one that starts day
    // 1, which would have given 6.
    EXPECT_EQ(ValuesAt(pRun, 0, 8), (std::vector<int>{1, 0, 2, 0, 4, 0, 0, 0}));
}
