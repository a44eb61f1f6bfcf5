// Building nodes: the placements of an area's lessons in one building, fed by the cards'
// placement events, and the building changes of each day.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlacementTestDoubles.h"
#include "TestNodeKinds.h"
#include "engine/expressions/CRiesenieNepriame.h"
#include "engine/expressions/CSIntegerBuilding.h"

using pux_test::CTestLesson;
using pux_test::CTestRequestProbe;
using pux_test::NewOccupancy;

namespace {

struct BuildingFixture : ::testing::Test {
    // One week of five days of eight periods: position = 8 * day + period.
    CSIEkvivalenciaPool pool{1, 1, 5, 8};
    CAlgoritmusBase algoritmus{&pool};
    CFastDObList owner;
    CObject buildingX, buildingY, buildingZ;

    /// Day 0 of one building node per letter of the pattern ("X X _ Y Y", "XY": both).
    std::vector<CSInteger*> Buildings(const std::vector<std::string>& pattern, int nBuildings) {
        std::vector<CSInteger*> nodes;
        for (int b = 0; b < nBuildings; ++b) {
            std::vector<int> occupied;
            for (std::size_t h = 0; h < pattern.size(); ++h)
                if (pattern[h].find(static_cast<char>('X' + b)) != std::string::npos) occupied.push_back(static_cast<int>(h));
            nodes.push_back(NewOccupancy(pool, owner, occupied));
        }
        return nodes;
    }
};

}  // namespace

TEST_F(BuildingFixture, ChangesPerDay) {
    struct Case {
        std::vector<std::string> pattern;
        int nBuildings;
        int nExpected;
    };
    const Case cases[] = {
        {{"X", "X", "_", "Y", "Y"}, 2, 1},
        {{"X", "Y", "X"}, 2, 2},
        {{"X", "_", "X"}, 2, 0},           // a free period keeps the building
        {{"XY", "X"}, 2, 3},               // both at once: 1 + 2; the next single period adds none
        {{"X", "XY", "Y"}, 2, 3},
        {{"X", "Y", "Z", "X"}, 3, 3},
        {{"X", "X", "_", "X"}, 1, 0},      // one building: never a change
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pattern of " << c.pattern.size());
        std::vector<CSInteger*> nodes = Buildings(c.pattern, c.nBuildings);
        auto* pChanges = new CSIntegerSiteChangesPerDay(&owner);
        for (CSInteger* p : nodes) pChanges->AddSource(p);
        EXPECT_EQ(pChanges->GetValue(0), c.nExpected);
        EXPECT_EQ(pChanges->GetValue(8), 0);
        // Built before the day is filled, the node follows the changes.
        std::vector<CSInteger*> later = Buildings({}, c.nBuildings);
        auto* pFollowing = new CSIntegerSiteChangesPerDay(&owner);
        for (CSInteger* p : later) pFollowing->AddSource(p);
        for (int b = 0; b < c.nBuildings; ++b)
            for (int q = 0; q < 8; ++q) later[static_cast<std::size_t>(b)]->SetValue(q, nodes[static_cast<std::size_t>(b)]->GetValue(q));
        EXPECT_EQ(pFollowing->GetValue(0), c.nExpected);
        for (CSInteger* p : later) p->SetAllValues(0);
        EXPECT_EQ(pFollowing->GetValue(0), 0);
    }
}

TEST_F(BuildingFixture, ChangeProposalsClearWholeRuns) {
    std::vector<CTestRequestProbe*> probes;
    auto* pChanges = new CSIntegerSiteChangesPerDay(&owner);
    for (const std::vector<int>& occupied : {std::vector<int>{0, 1}, std::vector<int>{2, 3, 4}}) {
        auto* p = new CTestRequestProbe(STypH, &owner);
        p->SetEkvivalencia(pool.GetFullEkvivalencia());
        for (int q : occupied) p->SetValue(q, 1);
        probes.push_back(p);
        pChanges->AddSource(p);
    }
    ASSERT_EQ(pChanges->GetValue(0), 1);
    CFastDObList moves;
    pChanges->GetRiesenia({0, 0, 0}, moves);
    ASSERT_EQ(moves.GetCount(), 2);  // clear X's run, or clear Y's run
    auto* pFirst = DynamicDowncast<CRiesenieNepriameCompound>(moves.GetAt(0));
    auto* pSecond = DynamicDowncast<CRiesenieNepriameCompound>(moves.GetAt(1));
    ASSERT_TRUE(pFirst && pSecond);
    EXPECT_EQ(pFirst->GetCount(), 2);
    EXPECT_EQ(pSecond->GetCount(), 3);
    moves.RemoveAll();
    pChanges->GetRiesenia({0, 1, 1}, moves);
    EXPECT_EQ(moves.GetCount(), 0);
}

TEST_F(BuildingFixture, PlacementsAreCountedPerBuilding) {
    CTestLesson lesson(&algoritmus, 3);
    lesson.Card(0).m_roomBuildings = {&buildingX};
    lesson.Card(1).m_roomBuildings = {&buildingX, &buildingY};  // rooms in two buildings
    lesson.Card(2).m_roomBuildings = {&buildingZ};
    lesson.Card(0).Place(1, 1 << 1, 3, 1);  // Tuesday, periods 3-4
    CFastObList lessons;
    lessons.Add(&lesson);
    auto* pX = new CSIntegerHodinyBudovaFilter(&algoritmus, lessons, &buildingX, &owner);
    auto* pY = new CSIntegerHodinyBudovaFilter(&algoritmus, lessons, &buildingY, &owner);
    // The card tells the new node at once and the node counts placed cards: once only.
    EXPECT_EQ(pX->GetValue(8 + 3), 1);
    EXPECT_EQ(pX->GetValue(8 + 4), 1);
    EXPECT_EQ(pX->GetValue(8 + 5), 0);
    EXPECT_EQ(pY->GetValue(8 + 3), 0);
    lesson.Card(1).Place(1, 1 << 1, 4, 0);
    EXPECT_EQ(pX->GetValue(8 + 4), 2);
    EXPECT_EQ(pY->GetValue(8 + 4), 1);
    lesson.Card(2).Place(1, 1 << 1, 4, 0);  // elsewhere: no change, also when taken away
    lesson.Card(2).Remove();
    EXPECT_EQ(pX->GetValue(8 + 4), 2);
    lesson.Card(0).Remove();
    lesson.Card(1).Remove();
    for (int q = 0; q < pool.GetPositionCount(); ++q) {
        ASSERT_EQ(pX->GetValue(q), 0) << q;
        ASSERT_EQ(pY->GetValue(q), 0) << q;
    }
}

TEST_F(BuildingFixture, LoweringProposesThePositionOrTheSingleRoom) {
    CTestLesson lesson(&algoritmus, 1);
    lesson.m_nPossibleRooms = 2;
    pux_test::CTestCard& card = lesson.Card(0);
    card.m_roomBuildings = {&buildingX};
    card.Place(1, 1, 2, 0);
    CFastObList lessons;
    lessons.Add(&lesson);
    auto* pX = new CSIntegerHodinyBudovaFilter(&algoritmus, lessons, &buildingX, &owner);
    auto propose = [&]() {
        CFastDObList moves;
        pX->GetRiesenia({2, 0, 0}, moves);
        std::vector<std::string> names;
        for (CObject* p : moves)
            names.push_back(static_cast<pux_test::CTestVariable*>(static_cast<CRiesenieParameter*>(p)->m_pParameter)->m_strName);
        return names;
    };
    EXPECT_EQ(propose(), std::vector<std::string>{"pos"});
    card.m_bLocked = true;
    EXPECT_EQ(propose(), std::vector<std::string>{"room"});
    lesson.m_nPossibleRooms = 1;
    EXPECT_TRUE(propose().empty());
    lesson.m_nPossibleRooms = 2;
    card.m_bRoomLocked = true;
    EXPECT_TRUE(propose().empty());
}
