// Block and gap nodes: blocks of two kinds of lessons in a wrong order or apart, and gaps
// that are too long or too short; values and move proposals.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlacementTestDoubles.h"
#include "TestNodeKinds.h"
#include "engine/expressions/CRiesenieNepriame.h"
#include "engine/expressions/CSIntegerGap.h"

using pux_test::NewOccupancy;
using pux_test::ValuesAt;

namespace {

struct GapFixture : ::testing::Test {
    // Two days of eight periods: position = 8 * day + period.
    CSIEkvivalenciaPool pool{1, 1, 2, 8};
    CFastDObList owner;
};

/// The positions an indirect proposal (or a compound of them) clears.
std::vector<int> Cleared(CObject* pMove) {
    std::vector<int> v;
    if (auto* pIndirect = DynamicDowncast<CRiesenieNepriameSI>(pMove)) v.push_back(pIndirect->m_nPosition);
    if (auto* pCompound = DynamicDowncast<CRiesenieNepriameCompound>(pMove))
        for (int i = 0; i < pCompound->GetCount(); ++i)
            for (int q : Cleared(pCompound->GetAt(i))) v.push_back(q);
    return v;
}

}  // namespace

TEST_F(GapFixture, GapsCountedByLength) {
    struct Case {
        std::vector<int> occupied;
        int nLimit;
        bool bLong;
        int nExpected;
    };
    const Case cases[] = {
        {{0, 1, 5, 6}, 2, true, 1},   // a gap of 3
        {{0, 1, 5, 6}, 2, false, 0},
        {{0, 1, 5, 6}, 4, false, 3},
        {{2, 3}, 0, true, 0},         // empty periods before and after are no gap
        {{2, 3}, 9, false, 0},
        {{0, 2, 4, 7}, 1, true, 1},   // gaps 1, 1, 2
        {{0, 2, 4, 7}, 2, false, 2},  // the two gaps of 1
        {{0, 2, 4, 7}, 0, false, 0},  // a limit of 0 in short-gap mode counts nothing
        {{0, 2, 4, 7}, -1, true, 3},  // in long-gap mode every gap counts
        {{}, 2, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "limit " << c.nLimit << (c.bLong ? " long" : " short"));
        CSInteger* pSource = NewOccupancy(pool, owner, c.occupied);
        auto* pGaps = new CSIntegerGapLengthNeededCards(pSource, c.nLimit, c.bLong, &owner);
        EXPECT_EQ(pGaps->GetValue(0), c.nExpected);
        EXPECT_EQ(pGaps->GetValue(8), 0);
        for (int q : c.occupied) pSource->SetValue(q, 0);
        EXPECT_EQ(pGaps->GetValue(0), 0);
    }
}

TEST_F(GapFixture, GapProposalsClearABlockOrTheGapEdges) {
    CSInteger* pSource = NewOccupancy(pool, owner, {0, 1, 5, 6, 7});
    auto* pLong = new CSIntegerGapLengthNeededCards(pSource, 2, true, &owner);
    CFastDObList moves;
    pLong->GetRiesenia({0, 0, 0}, moves);
    ASSERT_EQ(moves.GetCount(), 2);
    EXPECT_EQ(Cleared(moves.GetAt(0)), (std::vector<int>{0, 1}));
    EXPECT_EQ(Cleared(moves.GetAt(1)), (std::vector<int>{5, 6, 7}));
    moves.RemoveAll();
    pLong->GetRiesenia({0, 0, 1}, moves);  // at least: nothing
    EXPECT_EQ(moves.GetCount(), 0);
}

TEST_F(GapFixture, WrongOrderAndMixFlags) {
    // Day 0: A and B given as periods; the expected flags of periods 0..5.
    struct Case {
        int nMode;
        std::vector<int> a, b;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {0, {1}, {2}, {0, 0, 0, 0, 0, 0}},        // A, B
        {0, {2}, {1}, {0, 1, 1, 0, 0, 0}},        // B, A
        {0, {1}, {}, {0, 1, 0, 0, 0, 0}},         // a lone A
        {0, {1}, {1}, {0, 1, 0, 0, 0, 0}},        // a lone period of both, flagged once
        {0, {0, 1}, {2, 4}, {0, 0, 0, 0, 1, 0}},  // A A B, then a lone B
        {1, {0, 1}, {}, {1, 0, 0, 0, 0, 0}},      // A, A
        {1, {0}, {1}, {0, 0, 0, 0, 0, 0}},        // A, B
        {1, {1}, {0}, {0, 0, 0, 0, 0, 0}},        // B, A
        {1, {0, 1}, {0, 1}, {1, 0, 0, 0, 0, 0}},  // both only
        {1, {0, 1}, {1, 3}, {1, 0, 0, 1, 0, 0}},  // A, both (no B alone) | B
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.nMode);
        CFastDObList local;
        CSInteger* pA = NewOccupancy(pool, local, c.a);
        CSInteger* pB = NewOccupancy(pool, local, c.b);
        auto* pFlags = new CSIntegerZlePoSebe(pA, pB, c.nMode, &local);
        EXPECT_EQ(ValuesAt(pFlags, 0, 6), c.expected);
        for (int q : c.a) pA->SetValue(q, 0);
        for (int q : c.b) pB->SetValue(q, 0);
        EXPECT_EQ(ValuesAt(pFlags, 0, 6), std::vector<int>(6, 0));
    }
}

TEST_F(GapFixture, WrongOrderProposals) {
    // Proposals as text: "C(...)" a compound move of indirect moves, "A<p>" / "B<p>" a single
    // move expanded at once into a request on that source (recorded by the probe).
    struct Case {
        int nMode;
        std::vector<int> a, b;
        int nPosition;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {0, {2}, {1}, 1, {"B1"}},                 // a block starting with B: its B goes
        {0, {1}, {1}, 1, {"C(A1 B1)"}},           // a lone period of both: both go, together
        {0, {1, 2}, {1}, 1, {"B1"}},              // a longer block starting with both: its B
        {0, {1, 2}, {}, 2, {"A2"}},               // a block ending with A: that A
        {0, {1}, {}, 1, {"A1"}},                  // a lone A
        {1, {1, 2}, {}, 1, {"C(A1 A2)"}},         // mix: the whole block
        {1, {1, 2}, {2}, 1, {"C(A1 A2 B2)", "A2"}},  // ... or the period of both becomes B only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.nMode << " at " << c.nPosition);
        CFastDObList local;
        auto newProbe = [&](const std::vector<int>& occupied) {
            auto* p = new pux_test::CTestRequestProbe(STypH, &local);
            p->SetEkvivalencia(pool.GetFullEkvivalencia());
            for (int q : occupied) p->SetValue(q, 1);
            return p;
        };
        auto* pA = newProbe(c.a);
        auto* pB = newProbe(c.b);
        auto* pFlags = new CSIntegerZlePoSebe(pA, pB, c.nMode, &local);
        ASSERT_EQ(pFlags->GetValue(c.nPosition), 1);
        CFastDObList moves;
        pFlags->GetRiesenia({c.nPosition, 0, 0}, moves);
        auto name = [&](CObject* p) {
            auto* pIndirect = DynamicDowncast<CRiesenieNepriameSI>(p);
            if (!pIndirect) return std::string("?");
            return (pIndirect->m_pNode == pA ? "A" : "B") + std::to_string(pIndirect->m_nPosition);
        };
        std::vector<std::string> got;
        for (CObject* p : moves) {
            auto* pCompound = DynamicDowncast<CRiesenieNepriameCompound>(p);
            if (!pCompound) {
                got.push_back(name(p));
                continue;
            }
            std::string text = "C(";
            for (int k = 0; k < pCompound->GetCount(); ++k) text += (k ? " " : "") + name(pCompound->GetAt(k));
            got.push_back(text + ")");
        }
        for (const SRiesenieRequest& r : pA->m_requests) got.push_back("A" + std::to_string(r.m_nPosition));
        for (const SRiesenieRequest& r : pB->m_requests) got.push_back("B" + std::to_string(r.m_nPosition));
        EXPECT_EQ(got, c.expected);
        moves.RemoveAll();
        pA->m_requests.clear();
        pFlags->GetRiesenia({c.nPosition, 1, 0}, moves);  // met
        pFlags->GetRiesenia({7, 0, 0}, moves);            // not flagged
        EXPECT_EQ(moves.GetCount(), 0);
        EXPECT_TRUE(pA->m_requests.empty());
    }
}
