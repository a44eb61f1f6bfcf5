// Day shifts, day rotations and period shifts: values, changes and move requests.

#include <gtest/gtest.h>

#include <vector>

#include "TestNodeKinds.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerShift.h"

using pux_test::CTestRequestProbe;

namespace {

enum Mode { DayShift, DayRotate, PeriodShift };

CSInteger* NewShift(Mode eMode, CSInteger* pSource, int nShift, CFastObList& owner) {
    switch (eMode) {
    case DayShift: return new CSIntegerDayShift(pSource, nShift, &owner);
    case DayRotate: return new CSIntegerDayRotate(pSource, nShift, &owner);
    default: return new CSIntegerHodinaShift(pSource, nShift, &owner);
    }
}

std::vector<int> Values(const CSInteger* pNode, int nPositions) {
    std::vector<int> v;
    for (int p = 0; p < nPositions; ++p) v.push_back(pNode->GetValue(p));
    return v;
}

struct ShiftFixture : ::testing::Test {
    // One week of three days of two periods: positions (day, period) = 2 * day + period.
    CSIEkvivalenciaPool pool{1, 1, 3, 2};
    CFastDObList owner;
    CSInteger* NewSource(const std::vector<int>& values) {
        auto* p = new CTestRequestProbe(STypH, &owner);
        p->SetEkvivalencia(pool.GetFullEkvivalencia());
        for (int q = 0; q < pool.GetPositionCount(); ++q) p->SetValue(q, values[static_cast<std::size_t>(q)]);
        return p;
    }
};

}  // namespace

TEST_F(ShiftFixture, ValuesFollowTheMovedSourceAndItsChanges) {
    struct Case {
        Mode eMode;
        int nShift;
        std::vector<int> expected;  // over the source 1 2 | 3 4 | 5 6
    };
    const Case cases[] = {
        {DayShift, 1, {0, 0, 1, 2, 3, 4}},     // Monday 0, Tuesday the source's Monday, the last day dropped
        {DayShift, -1, {3, 4, 5, 6, 0, 0}},
        {DayShift, 3, {0, 0, 0, 0, 0, 0}},
        {DayShift, 0, {1, 2, 3, 4, 5, 6}},     // a copy
        {DayRotate, 1, {5, 6, 1, 2, 3, 4}},    // Monday holds the source's last day
        {DayRotate, -4, {3, 4, 5, 6, 1, 2}},
        {DayRotate, 0, {1, 2, 3, 4, 5, 6}},
        {PeriodShift, -1, {2, 0, 4, 0, 6, 0}}, // the period before; the last period never holds one
        {PeriodShift, 1, {0, 1, 0, 3, 0, 5}},
        {PeriodShift, 0, {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.eMode << " shift " << c.nShift);
        CSInteger* pSource = NewSource({1, 2, 3, 4, 5, 6});
        CSInteger* pNode = NewShift(c.eMode, pSource, c.nShift, owner);
        EXPECT_EQ(Values(pNode, 6), c.expected);
        // Changes arrive as deltas; the node must equal one built over the changed source.
        pSource->ApplyChange(pSource->GetClassOf(2), 10);
        pSource->ApplyChange(pSource->GetClassOf(5), -6);
        CSInteger* pFresh = NewShift(c.eMode, pSource, c.nShift, owner);
        EXPECT_EQ(Values(pNode, 6), Values(pFresh, 6));
    }
}

TEST_F(ShiftFixture, RequestsGoToTheSourceAtThePositionMovedBack) {
    struct Case {
        Mode eMode;
        int nShift;
        int nPosition;
        int nExpectedSourcePosition;  // -1: nothing proposed
    };
    const Case cases[] = {
        {DayShift, 1, 3, 1},  {DayShift, 1, 1, -1},  // Monday's source day lies before the week
        {DayShift, -1, 4, -1}, {DayRotate, 1, 0, 4}, {DayRotate, -1, 5, 1},
        {PeriodShift, -1, 2, 3}, {PeriodShift, -1, 3, -1}, {PeriodShift, 1, 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.eMode << " shift " << c.nShift << " at " << c.nPosition);
        auto* pSource = static_cast<CTestRequestProbe*>(NewSource({0, 0, 0, 0, 0, 0}));
        CSInteger* pNode = NewShift(c.eMode, pSource, c.nShift, owner);
        CFastDObList moves;
        pNode->GetRiesenia(SRiesenieRequest{c.nPosition, 3, 1}, moves);
        if (c.nExpectedSourcePosition < 0) {
            EXPECT_TRUE(pSource->m_requests.empty());
            continue;
        }
        ASSERT_EQ(pSource->m_requests.size(), 1u);
        EXPECT_EQ(pSource->m_requests[0].m_nPosition, c.nExpectedSourcePosition);
        EXPECT_EQ(pSource->m_requests[0].m_nTarget, 3);
        EXPECT_EQ(pSource->m_requests[0].m_bAtLeast, 1);
    }
}

// A source whose classes do not follow the levels: only Monday of week 0 has a class of its
// own, every other day shares one class. Positions of one class of the source's partition
// combined with the days then come from days of different values.
TEST(Shift, SourceClassesThatDoNotFollowTheLevels) {
    CSIEkvivalenciaPool pool(1, 2, 3, 1);
    CFastDObList owner;
    CSIEkvivalencia* pOdd = pool.GetMaskEkvivalencia(STypD, 0b001)->CombineWithZeroUnion(pool.GetMaskEkvivalencia(STypW, 0b01));
    ASSERT_EQ(pOdd->GetClassCount(), 2);
    auto* pSource = new CSInteger(STypD, &owner);
    pSource->SetEkvivalencia(pOdd);
    pSource->SetValue(pool.GetPosition(0, 0, 0, 0), 5);
    pSource->SetValue(pool.GetPosition(0, 1, 0, 0), 7);
    auto* pShift = new CSIntegerDayShift(pSource, 1, &owner);
    auto expected = [&](int w, int d) { return d == 0 ? 0 : pSource->GetValue(pool.GetPosition(0, w, d - 1, 0)); };
    for (int w = 0; w < 2; ++w)
        for (int d = 0; d < 3; ++d) EXPECT_EQ(pShift->GetValue(pool.GetPosition(0, w, d, 0)), expected(w, d)) << w << d;
    pSource->ApplyChange(pSource->GetClassOf(0), -5);
    for (int w = 0; w < 2; ++w)
        for (int d = 0; d < 3; ++d) EXPECT_EQ(pShift->GetValue(pool.GetPosition(0, w, d, 0)), expected(w, d)) << w << d;
}

TEST_F(ShiftFixture, ASourceBoundOnlyAfterTheShiftWasBuilt) {
    for (Mode eMode : {DayShift, DayRotate, PeriodShift}) {
        SCOPED_TRACE(testing::Message() << "mode " << eMode);
        auto* pSource = new CSInteger(STypH, &owner);
        CSInteger* pNode = NewShift(eMode, pSource, 1, owner);
        pSource->SetEkvivalencia(pool.GetLevelEkvivalencia(STypD));  // one class per day
        for (int d = 0; d < 3; ++d) pSource->SetClassValue(d, d + 1);
        EXPECT_EQ(Values(pNode, 6), Values(NewShift(eMode, pSource, 1, owner), 6));
    }
}
