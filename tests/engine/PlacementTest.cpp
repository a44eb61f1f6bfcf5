// The lesson placement node: where a lesson's cards are placed (all periods, first or
// last periods, locked placements only), its moves, and a random stream of placements
// checked against a recount for it and for the building nodes.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "PlacementTestDoubles.h"
#include "engine/expressions/CRiesenieNepriame.h"
#include "engine/expressions/CSIntegerBuilding.h"
#include "engine/expressions/CSIntegerPlacement.h"

using pux_test::CTestCard;
using pux_test::CTestLesson;
using pux_test::CTestVariable;
using pux_test::ValuesAt;

namespace {

struct PlacementFixture : ::testing::Test {
    // One week of five days of eight periods: position = 8 * day + period.
    CSIEkvivalenciaPool pool{1, 1, 5, 8};
    CAlgoritmusBase algoritmus{&pool};
    CFastDObList owner;
};

/// The moves as text: "P<name>" a parameter move, "C(...)" a compound of them.
std::string DescribePlacementMove(CObject* pMove) {
    if (auto* pParameter = DynamicDowncast<CRiesenieParameter>(pMove))
        return "P" + static_cast<CTestVariable*>(pParameter->m_pParameter)->m_strName;
    if (auto* pCompound = DynamicDowncast<CRiesenieNepriameCompound>(pMove)) {
        std::string s = "C(";
        for (int i = 0; i < pCompound->GetCount(); ++i)
            s += (i ? " " : "") + DescribePlacementMove(pCompound->GetAt(i));
        return s + ")";
    }
    return "?";
}

std::vector<std::string> Propose(CSInteger* pNode, const SRiesenieRequest& request) {
    CFastDObList moves;
    pNode->GetRiesenia(request, moves);
    std::vector<std::string> v;
    for (CObject* p : moves) v.push_back(DescribePlacementMove(p));
    return v;
}

}  // namespace

TEST_F(PlacementFixture, ModesShowAllFirstOrLastPeriods) {
    CTestLesson lesson(&algoritmus, 2);
    auto* pAll = new CSIntegerHodinaPos2(&lesson, false, 0, &owner);
    auto* pFirst = new CSIntegerHodinaPos2(&lesson, false, -1, &owner);
    auto* pLast = new CSIntegerHodinaPos2(&lesson, false, 1, &owner);
    lesson.Card(0).Place(1, 1 << 1, 3, 1);  // Tuesday, periods 3-4
    EXPECT_EQ(ValuesAt(pAll, 8, 8), (std::vector<int>{0, 0, 0, 1, 1, 0, 0, 0}));
    EXPECT_EQ(ValuesAt(pFirst, 8, 8), (std::vector<int>{0, 0, 0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(ValuesAt(pLast, 8, 8), (std::vector<int>{0, 0, 0, 0, 1, 0, 0, 0}));
    lesson.Card(1).Place(1, 1 << 1, 3, 0);  // a second card at period 3
    EXPECT_EQ(pAll->GetValue(8 + 3), 2);
    EXPECT_TRUE(pAll->m_bNeverNegative);
    EXPECT_TRUE(pAll->m_bZeroedByOneMove);
    lesson.Card(0).Remove();
    lesson.Card(1).Remove();
    EXPECT_EQ(pAll->GetMaxValue(), 0);
    EXPECT_EQ(pLast->GetMaxValue(), 0);
}

TEST_F(PlacementFixture, TermsAndDayNumberLessons) {
    CSIEkvivalenciaPool terms{2, 1, 2, 4};
    CAlgoritmusBase alg{&terms};
    CFastDObList local;  // the nodes go before their pool
    CTestLesson lesson(&alg, 1);
    auto* pAll = new CSIntegerHodinaPos2(&lesson, false, 0, &local);
    auto* pLast = new CSIntegerHodinaPos2(&lesson, false, 1, &local);
    lesson.Card(0).Place(1, 1, 1, 1, /*terms*/ 0b10);  // term 1 only
    EXPECT_EQ(ValuesAt(pAll, 0, 16), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, /**/ 0, 1, 1, 0, 0, 0, 0, 0}));
    lesson.Card(0).Remove();
    // Kinds 100 (one position) and 101 (the periods of the day) place by day number.
    CTestCard& card = lesson.Card(0);
    for (int nKind : {kHodinaKindDayPosition, kHodinaKindDayPeriods}) {
        card.m_placement = SKartaPlacement{1, 2, 0, 0, 0, 3, nKind};
        card.m_bPlaced = true;
        for (CScriptObject* p : card.m_listeners) p->HandleEvent(ScriptEventPlaced, &card);
        const std::vector<int> expected = nKind == kHodinaKindDayPosition ? std::vector<int>{0, 1, 0, 0} : std::vector<int>{0, 1, 1, 1};
        EXPECT_EQ(ValuesAt(pAll, 12, 4), expected);
        EXPECT_EQ(pLast->GetValue(12 + (nKind == kHodinaKindDayPosition ? 1 : 3)), 1);
        card.Remove();
        EXPECT_EQ(pAll->GetMaxValue(), 0);
    }
}

TEST_F(PlacementFixture, LockedOnlyCountsWhatWasLockedWhenPlaced) {
    CTestLesson lesson(&algoritmus, 2);
    auto* pLocked = new CSIntegerHodinaPos2(&lesson, true, 0, &owner);
    lesson.Card(0).Place(1, 1, 2, 0);
    EXPECT_EQ(pLocked->GetValue(2), 0);  // not locked
    lesson.Card(1).m_bLocked = true;
    lesson.Card(1).Place(1, 1, 2, 0);
    EXPECT_EQ(pLocked->GetValue(2), 1);
    EXPECT_TRUE(Propose(pLocked, {2, 0, 0}).empty());  // its only card is locked
    // Unlocked while placed: taking it away still withdraws what was counted.
    lesson.Card(1).m_bLocked = false;
    lesson.Card(1).Remove();
    EXPECT_EQ(pLocked->GetMaxValue(), 0);
}

TEST_F(PlacementFixture, MovesUnplaceTheCoveringCards) {
    CTestLesson lesson(&algoritmus, 3);
    for (int i = 0; i < 3; ++i) lesson.Card(i).m_positionVariable.m_strName = std::string(1, static_cast<char>('a' + i));
    auto* pAll = new CSIntegerHodinaPos2(&lesson, false, 0, &owner);
    lesson.Card(0).Place(1, 1, 2, 1);
    lesson.Card(1).Place(1, 1, 3, 0);
    lesson.Card(2).Place(1, 1, 6, 0);
    struct Case {
        SRiesenieRequest request;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{3, 0, 0}, {"C(Pa Pb)"}},  // every covering card must go, together
        {{2, 0, 0}, {"Pa"}},
        {{3, 1, 0}, {"Pa", "Pb"}},  // one step away: either card
        {{3, 2, 0}, {}},            // met
        {{3, 0, 1}, {}},            // at least
        {{4, 0, 0}, {}},            // nothing there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.request.m_nPosition << " " << c.request.m_nTarget);
        EXPECT_EQ(Propose(pAll, c.request), c.expected);
    }
    lesson.Card(1).m_bLocked = true;
    EXPECT_TRUE(Propose(pAll, {3, 0, 0}).empty());  // one covering card is locked: no move
    EXPECT_EQ(Propose(pAll, {3, 1, 0}), std::vector<std::string>{"Pa"});
    CTestVariable lessonVariable("lesson");
    lesson.m_pLessonVariable = &lessonVariable;
    EXPECT_EQ(Propose(pAll, {6, 0, 0}), (std::vector<std::string>{"Plesson", "Pc"}));
}

// A partition coarser than the lesson's positions (here the whole year as one class) is
// refined when a placement covers part of a class.
TEST_F(PlacementFixture, ACoarsePartitionIsRefinedByPlacements) {
    CTestLesson lesson(&algoritmus, 1);
    lesson.m_pPartition = pool.GetLevelEkvivalencia(STypY);
    auto* pAll = new CSIntegerHodinaPos2(&lesson, false, 0, &owner);
    ASSERT_EQ(pAll->GetClassCount(), 1);
    lesson.Card(0).Place(1, 1 << 2, 5, 0);
    for (int q = 0; q < pool.GetPositionCount(); ++q) ASSERT_EQ(pAll->GetValue(q), q == 16 + 5 ? 1 : 0) << q;
    lesson.Card(0).Remove();
    EXPECT_EQ(pAll->GetMaxValue(), 0);
}

// A random stream of placements, lock changes and removals: the lesson nodes of every mode
// and the building nodes always equal a recount from the cards, and removing every card
// brings them back to 0.
TEST(PlacementCoversTest, AnswersAsTheWalkOverTheCoveredPositions) {
    // Two terms, two weeks, three days, four periods: every coordinate has its own stride.
    const CSIEkvivalenciaPool pool{2, 2, 3, 4};
    auto placement = [](int nFirst, int nExtent, int nDays, int nWeeks, int nTerms, int nDayNumber = -1, int nKind = 0) {
        return SKartaPlacement{nFirst, nExtent, nDays, nWeeks, nTerms, nDayNumber, nKind};
    };
    const std::vector<SKartaPlacement> placements = {
        placement(1, 0, 0b001, 0b01, 0),          // one period, every term
        placement(2, 3, 0b110, 0b11, 0b10),       // runs past the day's end, term 1 only
        placement(-1, 2, 0b101, 0b10, 0b01),      // starts before the day
        placement(0, -3, -1, -1, kHodinaPlacementNoTerm),  // every day and week bit, no term chosen
        placement(3, 1, 0b111, 0, 0),             // no week
        placement(2, 1, 0, 0, 0, 5, kHodinaKindDayPeriods),
        placement(3, 2, 0, 0, 0, 4, kHodinaKindDayPeriods),   // past the day's end: not into the next day
        placement(3, 2, 0, 0, 0, 11, kHodinaKindDayPeriods),  // the last day, past its end
        placement(1, 2, 0, 0, 0, 12, kHodinaKindDayPeriods),  // no such day
        placement(-1, 3, 0, 0, 0, 0, kHodinaKindDayPeriods),
        placement(2, 3, 0, 0, 0, 7, kHodinaKindDayPosition),
        placement(4, 0, 0, 0, 0, 7, kHodinaKindDayPosition),  // no such period
        placement(0, 0, 0, 0, 0, -1, kHodinaKindDayPosition),
    };
    for (std::size_t i = 0; i < placements.size(); ++i)
        for (int nMode = -2; nMode <= 2; ++nMode) {
            std::vector<int> covered(static_cast<std::size_t>(pool.GetPositionCount()), 0);
            ForEachPlacementPosition(pool, placements[i], nMode, [&](int p) { covered[static_cast<std::size_t>(p)] = 1; });
            for (int p = -1; p <= pool.GetPositionCount(); ++p) {
                const bool bWalk = p >= 0 && p < pool.GetPositionCount() && covered[static_cast<std::size_t>(p)] != 0;
                EXPECT_EQ(PlacementCovers(pool, placements[i], nMode, p), bWalk) << "placement " << i << ", mode " << nMode << ", position " << p;
            }
        }
}

TEST(PlacementProperty, NodesEqualARecountOfTheCards) {
    for (std::uint64_t nSeed = 1; nSeed <= 60; ++nSeed) {
        SCOPED_TRACE(testing::Message() << "seed " << nSeed);
        std::mt19937_64 rng(nSeed);
        auto rand = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        CSIEkvivalenciaPool pool(rand(1, 2), rand(1, 2), rand(1, 3), rand(2, 5));
        CAlgoritmusBase algoritmus(&pool);
        CFastDObList owner;
        CObject buildings[2];
        std::vector<std::unique_ptr<CTestLesson>> lessons;
        for (int l = 0; l < 2; ++l) {
            lessons.push_back(std::make_unique<CTestLesson>(&algoritmus, rand(1, 3)));
            if (rand(0, 1)) lessons.back()->m_pPartition = rand(0, 1) ? pool.GetLevelEkvivalencia(STypD) : pool.GetFullEkvivalencia();
            for (auto& pCard : lessons.back()->m_cards) {
                for (CObject& b : buildings)
                    if (rand(0, 1)) pCard->m_roomBuildings.push_back(&b);
            }
        }
        struct SNode {
            CSInteger* pNode;
            int nLesson;  // -1: a building node
            bool bOnlyLocked;
            int nMode;
            int nBuilding;
            std::vector<bool> countedLocked;  // per card (lesson * 3 + index): locked when the node was last told
        };
        std::vector<SNode> nodes;
        auto locks = [&]() {
            std::vector<bool> v(6, false);
            for (int l = 0; l < 2; ++l)
                for (int i = 0; i < lessons[static_cast<std::size_t>(l)]->GetCardCount(); ++i)
                    v[static_cast<std::size_t>(l * 3 + i)] = lessons[static_cast<std::size_t>(l)]->Card(i).m_bLocked;
            return v;
        };
        auto build = [&]() {
            const int l = rand(0, 1);
            if (rand(0, 2) == 0) {
                CFastObList list;
                for (auto& p : lessons) list.Add(p.get());
                const int b = rand(0, 1);
                nodes.push_back({new CSIntegerHodinyBudovaFilter(&algoritmus, list, &buildings[b], &owner), -1, false, 0, b, locks()});
                return;
            }
            const bool bLocked = rand(0, 1) != 0;
            const int nMode = rand(-1, 1);
            nodes.push_back({new CSIntegerHodinaPos2(lessons[static_cast<std::size_t>(l)].get(), bLocked, nMode, &owner), l, bLocked, nMode, -1,
                             locks()});
        };
        auto recount = [&](const SNode& n, int p) {
            int v = 0;
            for (int l = 0; l < 2; ++l) {
                if (n.nLesson >= 0 && n.nLesson != l) continue;
                CTestLesson& lesson = *lessons[static_cast<std::size_t>(l)];
                for (int i = 0; i < lesson.GetCardCount(); ++i) {
                    CTestCard& card = lesson.Card(i);
                    if (!card.m_bPlaced) continue;
                    if (n.nLesson >= 0 && n.bOnlyLocked && !n.countedLocked[static_cast<std::size_t>(l * 3 + i)]) continue;
                    bool bInBuilding = false;
                    for (CObject* b : card.m_roomBuildings) bInBuilding = bInBuilding || b == &buildings[n.nBuilding < 0 ? 0 : n.nBuilding];
                    if (n.nLesson < 0 && !bInBuilding) continue;
                    v += PlacementCovers(pool, card.m_placement, n.nLesson >= 0 ? n.nMode : 0, p);
                }
            }
            return v;
        };
        auto check = [&]() {
            for (const SNode& n : nodes)
                for (int p = 0; p < pool.GetPositionCount(); ++p) {
                    const int v = recount(n, p);
                    if (n.pNode->GetValue(p) != v) return ::testing::AssertionFailure() << "node (lesson " << n.nLesson << ", mode " << n.nMode << ", locked only "
                                                             << n.bOnlyLocked << ") at " << p << ": " << n.pNode->GetValue(p) << " != " << v;
                }
            return ::testing::AssertionSuccess();
        };
        build();
        for (int step = 0; step < 60; ++step) {
            if (rand(0, 9) == 0) build();
            const int l = rand(0, 1);
            CTestLesson& lesson = *lessons[static_cast<std::size_t>(l)];
            const int i = rand(0, lesson.GetCardCount() - 1);
            CTestCard& card = lesson.Card(i);
            switch (rand(0, 3)) {
            case 0: card.m_bLocked = !card.m_bLocked; break;
            case 1: card.Remove(); break;
            default:
                for (SNode& n : nodes) n.countedLocked[static_cast<std::size_t>(l * 3 + i)] = card.m_bLocked;
                card.Place(rand(1, 3), rand(1, 7), rand(0, pool.GetDim(STypH) - 1), rand(0, 2), rand(0, 3));
                break;
            }
            ASSERT_TRUE(check()) << "step " << step;
            if (rand(0, 4) == 0) {
                CFastDObList moves;
                nodes[static_cast<std::size_t>(rand(0, static_cast<int>(nodes.size()) - 1))].pNode->GetRiesenia(
                    {rand(0, pool.GetPositionCount() - 1), rand(-1, 2), static_cast<std::uint8_t>(rand(0, 1))}, moves);
            }
        }
        for (auto& pLesson : lessons)
            for (auto& pCard : pLesson->m_cards) pCard->Remove();
        for (const SNode& n : nodes) EXPECT_EQ(n.pNode->GetMaxValue(), 0);
    }
}
