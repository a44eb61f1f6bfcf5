// Edge and span nodes: the first and last occupied period of a day, the same over other
// levels, the units between two edges, a source plus a constant, and occupancy spread over
// neighbouring periods; values, changes and move proposals.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlacementTestDoubles.h"
#include "TestNodeKinds.h"
#include "engine/expressions/CRiesenieNepriame.h"
#include "engine/expressions/CSIntegerEdge.h"
#include "engine/expressions/CSIntegerSum.h"

using pux_test::CTestProbe;
using pux_test::CTestRequestProbe;
using pux_test::NewOccupancy;
using pux_test::ValuesAt;

namespace {

struct EdgeFixture : ::testing::Test {
    // Two days of eight periods: position = 8 * day + period.
    CSIEkvivalenciaPool pool{1, 1, 2, 8};
    CFastDObList owner;
};

/// A proposal as text: "I<position>" an indirect move, "P<name>" a parameter move,
/// "C(...)" a compound of such.
std::string Describe(CObject* pMove) {
    if (auto* pIndirect = DynamicDowncast<CRiesenieNepriameSI>(pMove)) return "I" + std::to_string(pIndirect->m_nPosition);
    if (auto* pParameter = DynamicDowncast<CRiesenieParameter>(pMove))
        return "P" + static_cast<pux_test::CTestVariable*>(pParameter->m_pParameter)->m_strName;
    if (auto* pCompound = DynamicDowncast<CRiesenieNepriameCompound>(pMove)) {
        std::string s = "C(";
        for (int i = 0; i < pCompound->GetCount(); ++i) s += (i ? " " : "") + Describe(pCompound->GetAt(i));
        return s + ")";
    }
    return "?";
}

}  // namespace

TEST_F(EdgeFixture, FirstAndLastPeriodFollowTheDay) {
    CSInteger* pSource = NewOccupancy(pool, owner, {2, 5});
    auto* pFirst = new CSIntegerKrajnaHodina(0, pSource, &owner);
    auto* pLast = new CSIntegerKrajnaHodina(1, pSource, &owner);
    EXPECT_EQ(pFirst->GetValue(0), 2);
    EXPECT_EQ(pLast->GetValue(0), 5);
    EXPECT_EQ(pFirst->GetValue(8), 8);  // the empty second day
    EXPECT_EQ(pLast->GetValue(8), -1);
    pSource->SetValue(5, 0);
    EXPECT_EQ(pLast->GetValue(0), 2);
    EXPECT_EQ(pFirst->GetValue(0), 2);
    pSource->SetValue(2, 0);
    EXPECT_EQ(pFirst->GetValue(0), 8);
    EXPECT_EQ(pLast->GetValue(0), -1);
    pSource->SetValue(8, 1);  // period 0 of the empty day
    EXPECT_EQ(pFirst->GetValue(8), 0);
    EXPECT_EQ(pLast->GetValue(8), 0);
}

TEST_F(EdgeFixture, DropAwayFromTheEdgeTellsNothing) {
    CSInteger* pSource = NewOccupancy(pool, owner, {1, 3, 6});
    auto* pLast = new CSIntegerKrajnaHodina(1, pSource, &owner);
    CTestProbe probe;
    pLast->AddListener(SIListenerInt, &probe);
    probe.m_calls.clear();
    pSource->SetValue(3, 0);
    EXPECT_TRUE(probe.m_calls.empty());
    EXPECT_EQ(pLast->GetValue(0), 6);
}

// A source class that holds several periods of a day (a mask partition): every period
// counts, not only the class's first one.
TEST_F(EdgeFixture, SourceClassesHoldingSeveralPeriodsOfADay) {
    auto* pSource = new CSInteger(STypH, &owner);
    pSource->SetEkvivalencia(pool.GetMaskEkvivalencia(STypH, (1 << 2) | (1 << 5)));
    auto* pFirst = new CSIntegerKrajnaHodina(0, pSource, &owner);
    auto* pLast = new CSIntegerKrajnaHodina(1, pSource, &owner);
    pSource->SetValue(2, 1);  // periods 2 and 5 of both days
    EXPECT_EQ(pFirst->GetValue(0), 2);
    EXPECT_EQ(pLast->GetValue(0), 5);
    EXPECT_EQ(pLast->GetValue(8), 5);
    pSource->SetValue(2, 0);
    EXPECT_EQ(pLast->GetValue(8), -1);
}

TEST_F(EdgeFixture, EdgeProposalsClearEverythingBetweenEdgeAndTarget) {
    auto* pSource = new pux_test::CTestCardSource(pool, &owner);
    pux_test::CTestLesson lesson(nullptr, 2);
    lesson.Card(0).m_positionVariable.m_strName = "a";
    lesson.Card(1).m_positionVariable.m_strName = "b";
    pSource->Put(1, &lesson.Card(0));
    pSource->Put(3, &lesson.Card(1));
    auto* pFirst = new CSIntegerKrajnaHodina(0, pSource, &owner);
    auto* pLast = new CSIntegerKrajnaHodina(1, pSource, &owner);
    struct Case {
        CSInteger* pNode;
        SRiesenieRequest request;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {pFirst, {0, 4, 1}, {"C(I1 I3)"}},  // at least 4: both lessons before period 4 go, in one move
        {pFirst, {0, 2, 1}, {"Pa"}},        // a single indirect move is expanded at once
        {pLast, {0, 0, 0}, {"C(I3 I1)"}},   // at most 0: both go
        {pLast, {0, 2, 0}, {"Pb"}},
        {pFirst, {0, 0, 0}, {}},            // at most on a first edge
        {pLast, {0, 5, 1}, {}},             // at least on a last edge
        {pFirst, {0, 1, 1}, {}},            // already met
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "target " << c.request.m_nTarget << " at-least " << int(c.request.m_bAtLeast));
        CFastDObList moves;
        c.pNode->GetRiesenia(c.request, moves);
        std::vector<std::string> got;
        for (CObject* p : moves) got.push_back(Describe(p));
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(EdgeFixture, OkrajFindsTheFirstAndLastSubUnit) {
    // Two weeks of three days of two periods.
    CSIEkvivalenciaPool weeks{1, 2, 3, 2};
    CSInteger* pSource = NewOccupancy(weeks, owner, {3, 4, 9});  // week 0: day 1 (period 1), day 2 (period 0)
    // Over day sums that get their source only after the node is wired.
    auto* pDays = new CSIntegerSumD(&owner);
    auto* pFirstDay = new CSIntegerOkraj(&weeks, STypW, 0, pDays, &owner);
    pDays->BindAndAddSource(pSource);
    auto* pLastPeriod = new CSIntegerOkraj(&weeks, STypW, 1, pSource, &owner);
    EXPECT_EQ(pFirstDay->GetValue(0), 1);
    EXPECT_EQ(pFirstDay->GetValue(6), 1);  // week 1: position 9 = day 1
    EXPECT_EQ(pLastPeriod->GetValue(0), 4);
    EXPECT_EQ(pLastPeriod->GetValue(6), 3);
    pSource->SetValue(3, 0);
    EXPECT_EQ(pFirstDay->GetValue(0), 2);
    pSource->SetValue(4, 0);
    EXPECT_EQ(pFirstDay->GetValue(0), 3);  // none: the number of days
    EXPECT_EQ(pLastPeriod->GetValue(0), -1);
}

TEST_F(EdgeFixture, MedziMarksTheSpanWithClamps) {
    struct Case {
        int nFirst, nLast;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {2, 5, {0, 0, 1, 1, 1, 1, 0, 0}},
        {8, -1, {0, 0, 0, 0, 0, 0, 0, 0}},
        {6, 12, {0, 0, 0, 0, 0, 0, 1, 1}},  // the last edge beyond the day is clamped
        {-3, 0, {1, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nFirst << ".." << c.nLast);
        auto* pFirst = new CSInteger(STypD, &owner);
        auto* pLast = new CSInteger(STypD, &owner);
        pFirst->SetEkvivalencia(pool.GetLevelEkvivalencia(STypD));
        pLast->SetEkvivalencia(pool.GetLevelEkvivalencia(STypD));
        pFirst->SetValue(0, c.nFirst);
        pLast->SetValue(0, c.nLast);
        auto* pSpan = new CSIntegerMedzi(STypH, pFirst, pLast, &owner);
        EXPECT_EQ(ValuesAt(pSpan, 0, 8), c.expected);
        EXPECT_EQ(ValuesAt(pSpan, 8, 8), (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0}));  // the second day: 0 to 0
    }
}

TEST_F(EdgeFixture, MedziOverEdgesFollowsTheDayAndOffersBothEdges) {
    CSInteger* pSource = NewOccupancy(pool, owner, {2, 5});
    auto* pFirst = new CSIntegerKrajnaHodina(0, pSource, &owner);
    auto* pLast = new CSIntegerKrajnaHodina(1, pSource, &owner);
    auto* pSpan = new CSIntegerMedzi(STypH, pFirst, pLast, &owner);
    EXPECT_EQ(ValuesAt(pSpan, 0, 8), (std::vector<int>{0, 0, 1, 1, 1, 1, 0, 0}));
    pSource->SetValue(7, 1);
    pSource->SetValue(2, 0);
    EXPECT_EQ(ValuesAt(pSpan, 0, 8), (std::vector<int>{0, 0, 0, 0, 0, 1, 1, 1}));

    auto* pProbeFirst = new CTestRequestProbe(STypD, &owner);
    auto* pProbeLast = new CTestRequestProbe(STypD, &owner);
    pProbeFirst->SetEkvivalencia(pool.GetLevelEkvivalencia(STypD));
    pProbeLast->SetEkvivalencia(pool.GetLevelEkvivalencia(STypD));
    pProbeFirst->SetValue(0, 1);
    pProbeLast->SetValue(0, 4);
    auto* pProbed = new CSIntegerMedzi(STypH, pProbeFirst, pProbeLast, &owner);
    CFastDObList moves;
    pProbed->GetRiesenia({3, 0, 0}, moves);
    ASSERT_EQ(pProbeFirst->m_requests.size(), 1u);
    ASSERT_EQ(pProbeLast->m_requests.size(), 1u);
    EXPECT_EQ(pProbeFirst->m_requests[0].m_nTarget, 4);  // the first edge past period 3
    EXPECT_EQ(pProbeFirst->m_requests[0].m_bAtLeast, 1);
    EXPECT_EQ(pProbeLast->m_requests[0].m_nTarget, 2);   // or the last edge before it
    EXPECT_EQ(pProbeLast->m_requests[0].m_bAtLeast, 0);
    pProbed->GetRiesenia({6, 0, 0}, moves);  // outside the span: nothing
    pProbed->GetRiesenia({3, 1, 0}, moves);  // met
    EXPECT_EQ(pProbeFirst->m_requests.size(), 1u);
}

TEST_F(EdgeFixture, DeltaAddsTheOffsetAndAsksTheSourceForTheRest) {
    auto* pSource = new CTestRequestProbe(STypD, &owner);
    pSource->SetEkvivalencia(pool.GetLevelEkvivalencia(STypD));
    pSource->SetValue(0, 5);
    auto* pDelta = new CSIntegerDelta(pSource, 1, &owner);
    EXPECT_EQ(pDelta->GetValue(0), 6);
    EXPECT_EQ(pDelta->GetValue(8), 1);
    pSource->SetValue(8, 3);
    EXPECT_EQ(pDelta->GetValue(8), 4);
    CFastDObList moves;
    pDelta->GetRiesenia({0, 7, 1}, moves);
    ASSERT_EQ(pSource->m_requests.size(), 1u);
    EXPECT_EQ(pSource->m_requests[0].m_nTarget, 6);
    EXPECT_EQ(pSource->m_requests[0].m_bAtLeast, 1);
}

TEST_F(EdgeFixture, ExtendSpreadsInsideTheDayOnly) {
    struct Case {
        int nExtend;
        std::vector<int> occupied;
        std::vector<int> expected;  // both days
    };
    const Case cases[] = {
        {2, {3}, {0, 0, 0, 1, 1, 1, 0, 0, /**/ 0, 0, 0, 0, 0, 0, 0, 0}},
        {-1, {3}, {0, 0, 1, 1, 0, 0, 0, 0, /**/ 0, 0, 0, 0, 0, 0, 0, 0}},
        {0, {3}, {0, 0, 0, 1, 0, 0, 0, 0, /**/ 0, 0, 0, 0, 0, 0, 0, 0}},
        {2, {7}, {0, 0, 0, 0, 0, 0, 0, 1, /**/ 0, 0, 0, 0, 0, 0, 0, 0}},  // nothing reaches the next day
        {1, {3, 4}, {0, 0, 0, 1, 2, 1, 0, 0, /**/ 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "k " << c.nExtend);
        CSInteger* pSource = NewOccupancy(pool, owner, c.occupied);
        auto* pExtend = new CSIntegerHodinaExtend(pSource, c.nExtend, &owner);
        EXPECT_EQ(ValuesAt(pExtend, 0, 16), c.expected);
        for (int q : c.occupied) pSource->SetValue(q, 0);
        EXPECT_EQ(ValuesAt(pExtend, 0, 16), std::vector<int>(16, 0));
    }
}

TEST_F(EdgeFixture, ExtendAsksTheSourceAtThePeriodsThatReachThePosition) {
    auto* pSource = new CTestRequestProbe(STypH, &owner);
    pSource->SetEkvivalencia(pool.GetFullEkvivalencia());
    pSource->SetValue(1, 1);
    auto* pExtend = new CSIntegerHodinaExtend(pSource, 2, &owner);
    CFastDObList moves;
    pExtend->GetRiesenia({2, 0, 0}, moves);  // value 1 at period 2: one step away
    ASSERT_EQ(pSource->m_requests.size(), 3u);
    EXPECT_EQ(pSource->m_requests[0].m_nPosition, 2);
    EXPECT_EQ(pSource->m_requests[1].m_nPosition, 1);
    EXPECT_EQ(pSource->m_requests[1].m_nTarget, 0);  // its value minus 1
    EXPECT_EQ(pSource->m_requests[2].m_nPosition, 0);
}

// Nodes wired over sources that are bound only later take their sizes and values then.
TEST_F(EdgeFixture, SourcesBoundAfterWiring) {
    auto* pDay = new CSIntegerSum(STypH, &owner);  // unbound until it gets a source
    auto* pFirst = new CSIntegerKrajnaHodina(0, pDay, &owner);
    auto* pLast = new CSIntegerKrajnaHodina(1, pDay, &owner);
    auto* pSpan = new CSIntegerMedzi(STypH, pFirst, pLast, &owner);
    auto* pBlockRun = new CSIntegerDelta(pLast, 1, &owner);
    ASSERT_FALSE(pSpan->IsBound());
    pDay->BindAndAddSource(NewOccupancy(pool, owner, {2, 5}));
    EXPECT_EQ(ValuesAt(pSpan, 0, 8), (std::vector<int>{0, 0, 1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(ValuesAt(pSpan, 8, 8), std::vector<int>(8, 0));
    EXPECT_EQ(pFirst->GetValue(8), 8);
    EXPECT_EQ(pBlockRun->GetValue(0), 6);
    EXPECT_EQ(pBlockRun->GetValue(8), 0);
}
