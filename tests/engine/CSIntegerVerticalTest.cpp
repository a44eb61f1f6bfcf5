// Vertical counts: collected at the first day, collected at unit 0, and grouped by
// partition.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/expressions/CRiesenieNepriame.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerVertical.h"

namespace {

struct SPos {
    int t, w, d, h;
};

struct VerticalFixture : ::testing::Test {
    // Two weeks of five days of four periods.
    CSIEkvivalenciaPool pool{1, 2, 5, 4};
    CFastDObList owner;
    int At(const SPos& p) const { return pool.GetPosition(p.t, p.w, p.d, p.h); }
    /// Card positions: a period-level node with one class per position.
    CSInteger* NewLessons(const std::vector<std::pair<SPos, int>>& occupied) {
        auto* p = new CSInteger(STypH, &owner);
        p->SetEkvivalencia(pool.GetFullEkvivalencia());
        for (const auto& [pos, n] : occupied) p->ApplyChange(p->GetClassOf(At(pos)), n);
        return p;
    }
};

}  // namespace

TEST_F(VerticalFixture, CountsCollectedAtTheFirstDayOrAtUnitZero) {
    enum Kind { Monday, ToFirst };
    struct Case {
        Kind eKind;
        int nLevel;
        std::vector<std::pair<SPos, int>> occupied;
        std::vector<std::pair<SPos, int>> expected;  // every other position holds 0
    };
    const Case cases[] = {
        // a lesson at period 3 on Monday and Wednesday: 2 at Monday's period 3, 0 on Wednesday
        {Monday, STypW, {{{0, 0, 0, 3}, 1}, {{0, 0, 2, 3}, 1}}, {{{0, 0, 0, 3}, 2}}},
        // two lessons in one position count once
        {Monday, STypW, {{{0, 1, 4, 1}, 2}}, {{{0, 1, 0, 1}, 1}}},
        // over the term: the days of both weeks, collected at the term's first day
        {Monday, STypT, {{{0, 0, 1, 2}, 1}, {{0, 1, 4, 2}, 1}, {{0, 1, 4, 3}, 1}}, {{{0, 0, 0, 2}, 2}, {{0, 0, 0, 3}, 1}}},
        // over weeks: week 0 counts the weeks in which the same day and period is occupied
        {ToFirst, STypW, {{{0, 0, 1, 2}, 1}, {{0, 1, 1, 2}, 3}, {{0, 1, 2, 0}, 1}}, {{{0, 0, 1, 2}, 2}, {{0, 0, 2, 0}, 1}}},
        // over the days of a week
        {ToFirst, STypD, {{{0, 1, 3, 0}, 1}, {{0, 1, 4, 0}, 1}}, {{{0, 1, 0, 0}, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.eKind == Monday ? "first day" : "unit 0") << " over " << GetLevelLetter(c.nLevel));
        CSInteger* pLessons = NewLessons(c.occupied);
        auto build = [&]() -> CSInteger* {
            if (c.eKind == Monday) return new CSIntegerVerticalSumBoolMonday(c.nLevel, pLessons, &owner);
            return new CSIntegerVerticalSumBoolToFirst(c.nLevel, pLessons, &owner);
        };
        CSInteger* pNode = build();
        std::map<int, int> expected;
        for (const auto& [pos, n] : c.expected) expected[At(pos)] = n;
        for (int p = 0; p < pool.GetPositionCount(); ++p) EXPECT_EQ(pNode->GetValue(p), expected[p]) << p;
        // Emptying the first occupied position: the node equals one built afterwards.
        pLessons->ApplyChange(pLessons->GetClassOf(At(c.occupied[0].first)), -c.occupied[0].second);
        CSInteger* pFresh = build();
        EXPECT_TRUE(pNode->HasSameValues(pFresh));
    }
}

TEST_F(VerticalFixture, FirstDayRequestProposesOneMovePerOccupiedDay) {
    CSInteger* pLessons = NewLessons({{{0, 0, 0, 3}, 1}, {{0, 0, 2, 3}, 1}, {{0, 0, 4, 3}, 1}, {{0, 0, 1, 2}, 1}});
    auto* pNode = new CSIntegerVerticalSumBoolMonday(STypW, pLessons, &owner);
    ASSERT_EQ(pNode->GetValue(At({0, 0, 0, 3})), 3);
    CFastDObList moves;
    pNode->GetRiesenia(SRiesenieRequest{At({0, 0, 0, 3}), 2, 0}, moves);
    ASSERT_EQ(moves.GetCount(), 3);
    const int days[] = {0, 2, 4};
    for (int i = 0; i < 3; ++i) {
        auto* pMove = DynamicDowncast<CRiesenieNepriameSI>(moves.GetAt(i));
        ASSERT_NE(pMove, nullptr);  // separate alternatives, never a compound move
        EXPECT_EQ(pMove->m_pNode, pLessons);
        EXPECT_EQ(pMove->m_nPosition, At({0, 0, days[i], 3}));
        EXPECT_EQ(pMove->m_nTarget, 0);
        EXPECT_EQ(pMove->m_bAtLeast, 0);
    }
    CFastDObList far;
    pNode->GetRiesenia(SRiesenieRequest{At({0, 0, 0, 3}), 0, 0}, far);  // two steps away: step-wise
    ASSERT_EQ(far.GetCount(), 1);
    EXPECT_NE(DynamicDowncast<CRieseniePostupneSI>(far.GetAt(0)), nullptr);

    auto* pToFirst = new CSIntegerVerticalSumBoolToFirst(STypD, pLessons, &owner);
    CFastDObList weekMoves;
    pToFirst->GetRiesenia(SRiesenieRequest{At({0, 0, 0, 3}), 2, 0}, weekMoves);
    EXPECT_EQ(weekMoves.GetCount(), 3);
}

TEST_F(VerticalFixture, DumpsNameTheCountedLevel) {
    CSInteger* pLessons = NewLessons({});
    auto endsWith = [](const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    };
    EXPECT_TRUE(endsWith((new CSIntegerVerticalSumBoolMonday(STypW, pLessons, &owner))->ToString(), "\n\nstypVertical: W\n"));
    EXPECT_TRUE(endsWith((new CSIntegerVerticalSumBoolToFirst(STypT, pLessons, &owner))->ToString(), "\n\nstypToFirst: T\n"));
}

// The count of the source's classes follows the source when its partition is refined:
// otherwise a class split in two would later be taken away twice.
TEST_F(VerticalFixture, CountOfClassesFollowsARefinedSource) {
    auto* pSource = new CSInteger(STypH, &owner);
    pSource->SetEkvivalencia(pool.GetLevelEkvivalencia(STypH));  // one class per period of the day
    pSource->SetClassValue(1, 1);
    auto* pNode = new CSIntegerVerticalSumBool(STypH, STypW, &owner);
    pNode->SetSource(pSource);
    EXPECT_EQ(pNode->GetClassCount(), 8);  // week x period
    EXPECT_EQ(pNode->GetValue(At({0, 1, 3, 1})), 1);
    EXPECT_EQ(pNode->GetValue(At({0, 1, 3, 2})), 0);
    pSource->JoinEkvivalencia(pool.GetLevelEkvivalencia(STypD));  // now a class per day and period
    EXPECT_EQ(pNode->GetValue(At({0, 1, 3, 1})), 5);
    pSource->ApplyChange(pSource->GetClassOf(At({0, 0, 2, 1})), -1);
    EXPECT_EQ(pNode->GetValue(At({0, 1, 3, 1})), 4);
    CFastDObList moves;
    pNode->GetRiesenia(SRiesenieRequest{At({0, 1, 3, 1}), 0, 0}, moves);
    EXPECT_EQ(moves.GetCount(), 0);  // it proposes nothing
}
