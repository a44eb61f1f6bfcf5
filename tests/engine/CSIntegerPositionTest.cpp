// Card and room position nodes: what a placement covers, what they propose, and the
// student's option filter.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CheckTestDoubles.h"
#include "engine/expressions/CPositionServices.h"
#include "engine/expressions/CRiesenieNepriame.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerPosition.h"

using pux_test::CTestAlgoritmus;

namespace {

/// One term of two weeks of five days of six periods; lessons with cards, variables and rooms.
struct PositionFixture : ::testing::Test {
    CSIEkvivalenciaPool pool{1, 2, 5, 6};
    CTestAlgoritmus alg{&pool};
    std::vector<std::unique_ptr<CHodinaPlacementBase>> lessons;
    std::vector<std::unique_ptr<CParameterNetworkBase>> variables;
    std::vector<std::unique_ptr<CKartaPlacementBase>> cards;
    std::vector<std::unique_ptr<CUcebnaHelperBase>> rooms;
    CFastDObList nodes;  // declared last: deleted first

    CHodinaPlacementBase* Lesson(int nLength) {
        lessons.push_back(std::make_unique<CHodinaPlacementBase>(&alg, nullptr, nLength));
        return lessons.back().get();
    }
    CParameterNetworkBase* Variable(int nValues = 4) {
        variables.push_back(std::make_unique<CParameterNetworkBase>(&alg, nValues, &nodes));
        return variables.back().get();
    }
    /// A card with a position variable and one room slot with its room variable.
    CKartaPlacementBase* Card(CHodinaPlacementBase* pLesson) {
        cards.push_back(std::make_unique<CKartaPlacementBase>(pLesson, static_cast<int>(cards.size())));
        CKartaPlacementBase* pKarta = cards.back().get();
        pKarta->m_pPositionParameter = Variable();
        pKarta->m_RoomSlots.push_back({nullptr, Variable()});
        return pKarta;
    }
    CUcebnaHelperBase* Room() {
        rooms.push_back(std::make_unique<CUcebnaHelperBase>(&alg));
        return rooms.back().get();
    }
    int At(int w, int d, int h) const { return pool.GetPosition(0, w, d, h); }
    std::vector<int> Positive(const CSInteger* pNode) const {
        std::vector<int> out;
        for (int p = 0; p < pool.GetPositionCount(); ++p)
            if (pNode->GetValue(p) > 0) out.push_back(p);
        return out;
    }
};

/// The parameter move at a place of a list (null when it is something else).
const CRiesenieParameter* ParameterMove(const CFastObList& moves, int i) { return DynamicDowncast<CRiesenieParameter>(moves.GetAt(i)); }

}  // namespace

TEST_F(PositionFixture, CardNodeCoversExactlyTheDoublesTwoPositions) {
    CKartaPlacementBase* pKarta = Card(Lesson(2));
    auto* pPos = new CSIntegerKartaPos(pKarta, &nodes);
    auto* pFirst = new CSIntegerKartaPos(pKarta, &nodes, -1);
    auto* pLast = new CSIntegerKartaPos(pKarta, &nodes, 1);
    EXPECT_EQ(pPos->m_sName, "Pos");
    EXPECT_TRUE(pPos->m_bNeverNegative && pPos->m_bZeroedByOneMove);
    pKarta->Place(0b01, 1 << 1, 3);  // week 0, Tuesday, periods 3-4
    EXPECT_EQ(Positive(pPos), (std::vector<int>{At(0, 1, 3), At(0, 1, 4)}));
    EXPECT_EQ(Positive(pFirst), (std::vector<int>{At(0, 1, 3)}));
    EXPECT_EQ(Positive(pLast), (std::vector<int>{At(0, 1, 4)}));
    pKarta->Remove();
    EXPECT_TRUE(Positive(pPos).empty());
    EXPECT_TRUE(Positive(pLast).empty());

    // A node registered with a placed card starts consistent; a repeated code 1 counts once.
    pKarta->Place(0b11, 1, 0);
    auto* pLate = new CSIntegerKartaPos(pKarta, &nodes);
    EXPECT_EQ(Positive(pLate), (std::vector<int>{At(0, 0, 0), At(0, 0, 1), At(1, 0, 0), At(1, 0, 1)}));
    pLate->HandleEvent(ScriptEventPlaced, pKarta);
    EXPECT_EQ(pLate->GetMaxValue(), 1);
}

TEST_F(PositionFixture, LessonPartitionAndTermMaskShapeTheCoverage) {
    CHodinaPlacementBase* pLesson = Lesson(1);
    // A coarse lesson partition (one class) is refined where a placement needs it.
    pLesson->m_pPositionPartition = pool.GetLevelEkvivalencia(STypY);
    CKartaPlacementBase* pKarta = Card(pLesson);
    auto* pPos = new CSIntegerKartaPos(pKarta, &nodes);
    pKarta->Place(0b10, 0b100, 5);
    EXPECT_EQ(Positive(pPos), (std::vector<int>{At(1, 2, 5)}));

    CSIEkvivalenciaPool twoTerms(2, 1, 1, 2);
    CTestAlgoritmus alg2(&twoTerms);
    CHodinaPlacementBase lesson(&alg2, nullptr, 1);
    CKartaPlacementBase karta(&lesson, 0);
    CFastDObList own;
    auto* pTermPos = new CSIntegerKartaPos(&karta, &own);
    karta.Place(1, 1, 0);
    EXPECT_EQ(pTermPos->GetValue(twoTerms.GetPosition(1, 0, 0, 0)), 1);  // mask 0: every term
    lesson.SetTermMask(0b01);
    EXPECT_EQ(pTermPos->GetValue(twoTerms.GetPosition(0, 0, 0, 0)), 1);
    EXPECT_EQ(pTermPos->GetValue(twoTerms.GetPosition(1, 0, 0, 0)), 0);
    EXPECT_EQ(lesson.m_TermNode.GetValue(twoTerms.GetPosition(1, 0, 0, 0)), 0);
    own.DeleteAll();
}

TEST_F(PositionFixture, CardNodeProposesToMoveTheCardAwayUnlessLocked) {
    CKartaPlacementBase* pKarta = Card(Lesson(1));
    auto* pPos = new CSIntegerKartaPos(pKarta, &nodes);
    pKarta->Place(1, 1, 2);
    const int p = At(0, 0, 2);
    struct Case {
        SRiesenieRequest request;
        bool bLocked;
        int nMoves;
    };
    const Case cases[] = {
        {{p, 0, 0}, false, 1},        // empty the period: unassign
        {{p, 0, 0}, true, 0},         // locked: nothing
        {{p, 1, 0}, false, 0},        // already met
        {{At(0, 0, 3), 0, 0}, false, 0},  // not covered: met
        {{p, 2, 1}, false, 0},        // at-least with a target above 0: nothing
        {{At(0, 0, 3), -1, 0}, false, 0},  // at-most below 0: nothing
    };
    for (const Case& c : cases) {
        pKarta->m_pPositionParameter->m_aLock[1] = c.bLocked ? 1 : 0;
        CFastDObList moves;
        pPos->GetRiesenia(c.request, moves);
        ASSERT_EQ(moves.GetCount(), c.nMoves) << c.request.m_nPosition << " " << c.request.m_nTarget;
        if (c.nMoves) {
            const CRiesenieParameter* pMove = ParameterMove(moves, 0);
            ASSERT_NE(pMove, nullptr);
            EXPECT_EQ(pMove->m_pParameter, pKarta->m_pPositionParameter);
            EXPECT_EQ(pMove->m_nValue, -1);
            EXPECT_EQ(pMove->m_pKarta, pKarta);
        }
    }
}

TEST_F(PositionFixture, RoomCountsItsCardsAndOffersEachTwoWaysOut) {
    CUcebnaHelperBase* pRoom = Room();
    CHodinaPlacementBase* pLesson = Lesson(1);
    CKartaPlacementBase* pA = Card(pLesson);
    CKartaPlacementBase* pB = Card(pLesson);
    // B is placed and in the room before the node exists: the room replays it.
    pB->Place(1, 1, 0);
    pB->AssignRoom(0, pRoom);
    auto* pOccupancy = new CSIntegerUcebnaPos2(pRoom, &nodes);
    pA->AssignRoom(0, pRoom);
    pA->Place(1, 1, 0);
    const int p = At(0, 0, 0);
    EXPECT_EQ(pOccupancy->GetValue(p), 2);
    EXPECT_EQ(pOccupancy->m_Cards.GetCount(), 2);

    // At most 1: for each card by sort key (A first) its unassignment, then the compound
    // that keeps it in place and frees its room slot.
    CFastDObList moves;
    pOccupancy->GetRiesenia({p, 1, 0}, moves);
    ASSERT_EQ(moves.GetCount(), 4);
    for (int i = 0; i < 2; ++i) {
        CKartaPlacementBase* pKarta = i == 0 ? pA : pB;
        const CRiesenieParameter* pAway = ParameterMove(moves, 2 * i);
        ASSERT_NE(pAway, nullptr);
        EXPECT_EQ(pAway->m_pParameter, pKarta->m_pPositionParameter);
        auto* pCompound = DynamicDowncast<CRiesenieNepriameCompound>(moves.GetAt(2 * i + 1));
        ASSERT_NE(pCompound, nullptr);
        ASSERT_EQ(pCompound->GetCount(), 2);
        auto* pKeep = DynamicDowncast<CRiesenieParameter>(pCompound->GetAt(0));
        auto* pFree = DynamicDowncast<CRiesenieParameter>(pCompound->GetAt(1));
        ASSERT_TRUE(pKeep && pFree);
        EXPECT_EQ(pKeep->m_pParameter, pKarta->m_pPositionParameter);
        EXPECT_EQ(pKeep->m_nValue, pKarta->m_pPositionParameter->GetValue());
        EXPECT_EQ(pFree->m_pParameter, pKarta->m_RoomSlots[0].m_pParameter);
        EXPECT_EQ(pFree->m_nValue, -1);
    }

    // A locked position: only the room slot is freed; a locked room variable: nothing of it.
    pA->m_pPositionParameter->m_aLock[0] = 1;
    pB->m_RoomSlots[0].m_pParameter->m_aLock[2] = 1;
    CFastDObList fewer;
    pOccupancy->GetRiesenia({p, 1, 0}, fewer);
    ASSERT_EQ(fewer.GetCount(), 2);
    EXPECT_EQ(ParameterMove(fewer, 0)->m_pParameter, pA->m_RoomSlots[0].m_pParameter);
    EXPECT_EQ(ParameterMove(fewer, 1)->m_pParameter, pB->m_pPositionParameter);

    // Leaving the room, and taking a card away, withdraw what was counted.
    pA->AssignRoom(0, nullptr);
    EXPECT_EQ(pOccupancy->GetValue(p), 1);
    pB->Remove();
    EXPECT_EQ(pOccupancy->GetMaxValue(), 0);
    EXPECT_TRUE(pOccupancy->m_Cards.IsEmpty());
}

TEST_F(PositionFixture, RoomNodeOfListedLessonsIgnoresOtherCards) {
    CUcebnaHelperBase* pRoom = Room();
    CHodinaPlacementBase* pListed = Lesson(2);
    CHodinaPlacementBase* pOther = Lesson(1);
    CFastObList listed;
    listed.Add(pListed);
    auto* pNode = new CSIntegerHodinyUcebnaPos(pRoom, listed, &nodes);
    CKartaPlacementBase* pIn = Card(pListed);
    CKartaPlacementBase* pOut = Card(pOther);
    pOut->AssignRoom(0, pRoom);
    pOut->Place(1, 1, 0);
    EXPECT_EQ(pNode->GetMaxValue(), 0);
    pIn->AssignRoom(0, pRoom);
    pIn->Place(0b10, 0b10, 4);
    EXPECT_EQ(Positive(pNode), (std::vector<int>{At(1, 1, 4), At(1, 1, 5)}));
}

TEST_F(PositionFixture, StudentOptionFilterAndItsMoves) {
    CHodinaPlacementBase* pLesson = Lesson(1);
    CKartaPlacementBase* pKarta = Card(pLesson);
    auto* pLessonPos = new CSIntegerKartaPos(pKarta, &nodes);
    CZiakSeminarPredmetHelperBase student(&alg);
    student.m_pChoice = Variable(2);
    CSInteger* pChosen = student.m_pChoice->GetValueNode(0);
    auto* pNode = new CSIntegerZiakHodinaPos(&student, pLesson, pLessonPos, pChosen, &nodes);
    pKarta->Place(1, 1, 1);
    const int p = At(0, 0, 1);
    EXPECT_EQ(pNode->GetValue(p), 0);
    student.m_pChoice->SetValue(0);
    EXPECT_EQ(pNode->GetValue(p), 1);

    // Emptying the period: the lesson's own move, then keep the card and drop the choice.
    CFastDObList moves;
    pNode->GetRiesenia({p, 0, 0}, moves);
    ASSERT_EQ(moves.GetCount(), 2);
    EXPECT_EQ(ParameterMove(moves, 0)->m_pParameter, pKarta->m_pPositionParameter);
    auto* pCompound = DynamicDowncast<CRiesenieNepriameCompound>(moves.GetAt(1));
    ASSERT_NE(pCompound, nullptr);
    EXPECT_EQ(static_cast<CRiesenieParameter*>(pCompound->GetAt(1))->m_pParameter, student.m_pChoice);

    // The card locked: the lesson proposes nothing and the choice is simply dropped.
    pKarta->m_pPositionParameter->m_aLock[0] = 1;
    CFastDObList locked;
    pNode->GetRiesenia({p, 0, 0}, locked);
    ASSERT_EQ(locked.GetCount(), 1);
    EXPECT_EQ(ParameterMove(locked, 0)->m_pParameter, student.m_pChoice);
}

// Position tables are sized by the pool: a school year beyond 76800 positions works.
TEST(CSIntegerPositionLarge, MoreThan76800Positions) {
    CSIEkvivalenciaPool pool(1, 50, 7, 240);  // 84000 positions
    ASSERT_GT(pool.GetPositionCount(), 76800);
    CTestAlgoritmus alg(&pool);
    CHodinaPlacementBase lesson(&alg, nullptr, 2);
    CKartaPlacementBase karta(&lesson, 0);
    CUcebnaHelperBase room(&alg);
    CFastDObList nodes;
    auto* pPos = new CSIntegerKartaPos(&karta, &nodes);
    auto* pRoom = new CSIntegerUcebnaPos2(&room, &nodes);
    karta.AssignRoom(0, &room);
    karta.Place(1 << 30, 1 << 6, 238);  // week 30, Sunday, the last two periods
    const int p = pool.GetPosition(0, 30, 6, 239);
    EXPECT_EQ(pPos->GetValue(p), 1);
    EXPECT_EQ(pRoom->GetValue(p), 1);
    EXPECT_EQ(pPos->GetValue(pool.GetPositionCount() - 1), 0);
    nodes.DeleteAll();
}
