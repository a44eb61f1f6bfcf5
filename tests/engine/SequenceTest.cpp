// Sequence nodes: runs of periods (or days) with their count at the run's first unit,
// the lesson-aware counts and the two-source runs; values, changes and move proposals.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlacementTestDoubles.h"
#include "TestNodeKinds.h"
#include "engine/expressions/CSIntegerSequence.h"

using pux_test::CTestCardSource;
using pux_test::CTestLesson;
using pux_test::CTestRequestProbe;
using pux_test::NewOccupancy;
using pux_test::ValuesAt;

namespace {

struct SequenceFixture : ::testing::Test {
    // Two days of eight periods: position = 8 * day + period.
    CSIEkvivalenciaPool pool{1, 1, 2, 8};
    CFastDObList owner;
};

}  // namespace

TEST_F(SequenceFixture, RunLengthStandsAtTheRunStart) {
    CSInteger* pSource = NewOccupancy(pool, owner, {1, 2, 3});
    auto* pRun = new CSIntegerSekvencia(pSource, &owner);
    EXPECT_EQ(ValuesAt(pRun, 0, 5), (std::vector<int>{0, 3, 0, 0, 0}));
    pSource->SetValue(2, 0);
    EXPECT_EQ(ValuesAt(pRun, 0, 5), (std::vector<int>{0, 1, 0, 1, 0}));
    pSource->SetValue(2, 1);
    EXPECT_EQ(ValuesAt(pRun, 0, 5), (std::vector<int>{0, 3, 0, 0, 0}));
    pSource->SetValue(0, 1);
    EXPECT_EQ(ValuesAt(pRun, 0, 5), (std::vector<int>{4, 0, 0, 0, 0}));
}

TEST_F(SequenceFixture, RunsEndWithTheParentUnit) {
    CSInteger* pSource = NewOccupancy(pool, owner, {6, 8, 9});
    auto* pRun = new CSIntegerSekvencia(pSource, &owner);
    pSource->SetValue(7, 1);  // the last period of day 0 does not join day 1
    EXPECT_EQ(pRun->GetValue(6), 2);
    EXPECT_EQ(pRun->GetValue(8), 2);

    // At day level, runs of days end with the week: Friday and the next Monday are apart.
    CSIEkvivalenciaPool weeks{1, 2, 5, 1};
    CSInteger* pDays = NewOccupancy(weeks, owner, {3, 4, 5}, STypD);
    auto* pDayRun = new CSIntegerSekvencia(pDays, &owner);
    EXPECT_EQ(ValuesAt(pDayRun, 0, 10), (std::vector<int>{0, 0, 0, 2, 0, 1, 0, 0, 0, 0}));
}

TEST_F(SequenceFixture, ProposalsBreakTheRunWithinTheTargetPlusOneUnits) {
    auto* pSource = new CTestRequestProbe(STypH, &owner);
    pSource->SetEkvivalencia(pool.GetFullEkvivalencia());
    for (int q : {2, 3, 4, 5}) pSource->SetValue(q, 1);
    auto* pRun = new CSIntegerSekvencia(pSource, &owner);
    CFastDObList moves;
    pRun->GetRiesenia({2, 1, 0}, moves);
    ASSERT_EQ(pSource->m_requests.size(), 2u);
    EXPECT_EQ(pSource->m_requests[0].m_nPosition, 2);
    EXPECT_EQ(pSource->m_requests[1].m_nPosition, 3);
    EXPECT_EQ(pSource->m_requests[1].m_nTarget, 0);
    for (const SRiesenieRequest& r : {SRiesenieRequest{2, 4, 0}, SRiesenieRequest{2, 1, 1}, SRiesenieRequest{3, 0, 0},
                                      SRiesenieRequest{2, -1, 0}})
        pRun->GetRiesenia(r, moves);  // met, at least, not a run start, negative target
    EXPECT_EQ(pSource->m_requests.size(), 2u);

    auto* pLessons = new CSIntegerSekvencia_USA_LESSONS(pSource, &owner);
    pSource->m_requests.clear();
    pLessons->GetRiesenia({2, 1, 0}, moves);
    EXPECT_EQ(pSource->m_requests.size(), 4u);  // every unit of the run
}

TEST_F(SequenceFixture, LessonAwareRuns) {
    // Periods 0.. of day 0 hold cards of the listed lessons (-1: occupied, no card found).
    struct Case {
        std::vector<int> lessons;
        int nDoubles;  // CSIntegerSekvencia_USA_3PERIODS_OR_2DOUBLES at period 0
        int nLessons;  // CSIntegerSekvencia_USA_LESSONS at period 0
    };
    const Case cases[] = {
        {{0, 0, 1, 1}, 0, 2},   // two double lessons
        {{0, 1, 2, 3}, 4, 4},   // four single lessons
        {{0, 1, 2}, 3, 3},
        {{0, 0, 1}, 3, 2},      // a double and a single of another lesson
        {{0, 0, 0, 1, 1}, 5, 2},
        {{0, 0, -1, -1}, 4, 3}, // periods without a card count as new lessons
        {{0, 0, 0, 0}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "run of " << c.lessons.size());
        CFastDObList local;
        CTestLesson lessons[4] = {CTestLesson(nullptr, 8), CTestLesson(nullptr, 8), CTestLesson(nullptr, 8), CTestLesson(nullptr, 8)};
        auto* pSource = new CTestCardSource(pool, &local);
        auto* pDoubles = new CSIntegerSekvencia_USA_3PERIODS_OR_2DOUBLES(pSource, &local);
        for (std::size_t h = 0; h < c.lessons.size(); ++h) {
            const int l = c.lessons[h];
            pSource->Put(static_cast<int>(h), l < 0 ? nullptr : &lessons[l].Card(static_cast<int>(h)));
        }
        auto* pLessons = new CSIntegerSekvencia_USA_LESSONS(pSource, &local);  // built over the full source
        EXPECT_EQ(pDoubles->GetValue(0), c.nDoubles);
        EXPECT_EQ(pLessons->GetValue(0), c.nLessons);
        EXPECT_EQ(pDoubles->GetValue(1), 0);
    }
}

TEST_F(SequenceFixture, TwoSourceRunsNeedBoth) {
    struct Case {
        std::vector<int> a, b;
        std::vector<int> expected;  // periods 0..5 of day 0
    };
    const Case cases[] = {
        {{0, 1}, {}, {0, 0, 0, 0, 0, 0}},           // only A
        {{0, 1}, {2}, {3, 0, 0, 0, 0, 0}},          // A, A, B
        {{0}, {0}, {1, 0, 0, 0, 0, 0}},             // both in one unit
        {{0, 4}, {1, 5}, {2, 0, 0, 0, 2, 0}},
        {{0}, {2}, {0, 0, 0, 0, 0, 0}},             // apart: two runs of one source each
    };
    for (const Case& c : cases) {
        CFastDObList local;
        CSInteger* pA = NewOccupancy(pool, local, c.a);
        CSInteger* pB = NewOccupancy(pool, local, c.b);
        auto* pBuilt = new CSIntegerSekvenciaAB(pA, pB, &local);
        auto* pWired = new CSIntegerSekvenciaAB(STypH, pB, &local);
        pWired->SetSourceA(pA);
        pB->AddListener(SIListenerBool, pWired);
        EXPECT_EQ(ValuesAt(pBuilt, 0, 6), c.expected);
        EXPECT_EQ(ValuesAt(pWired, 0, 6), c.expected);
    }
}

TEST_F(SequenceFixture, TwoSourceProposalsEmptyTheSoleSource) {
    auto* pA = new CTestRequestProbe(STypH, &owner);
    auto* pB = new CTestRequestProbe(STypH, &owner);
    pA->SetEkvivalencia(pool.GetFullEkvivalencia());
    pB->SetEkvivalencia(pool.GetFullEkvivalencia());
    for (int q : {0, 1}) pA->SetValue(q, 1);
    for (int q : {1, 2}) pB->SetValue(q, 1);
    auto* pRun = new CSIntegerSekvenciaAB(pA, pB, &owner);
    ASSERT_EQ(pRun->GetValue(0), 3);
    CFastDObList moves;
    pRun->GetRiesenia({0, 2, 0}, moves);  // periods 0, 1, 2: A alone, both, B alone
    ASSERT_EQ(pA->m_requests.size(), 1u);
    ASSERT_EQ(pB->m_requests.size(), 1u);
    EXPECT_EQ(pA->m_requests[0].m_nPosition, 0);
    EXPECT_EQ(pB->m_requests[0].m_nPosition, 2);
}

TEST_F(SequenceFixture, FindCardAtNeedsASingleCardMove) {
    CTestLesson lesson(nullptr, 1);
    auto* pSource = new CTestCardSource(pool, &owner);
    pSource->Put(3, &lesson.Card(0));
    pSource->Put(4, nullptr);
    EXPECT_EQ(FindCardAt(pSource, 3), &lesson.Card(0));
    EXPECT_EQ(FindLessonAt(pSource, 3), &lesson);
    EXPECT_EQ(FindCardAt(pSource, 4), nullptr);
    EXPECT_EQ(FindCardAt(NewOccupancy(pool, owner, {3}), 3), nullptr);
}
