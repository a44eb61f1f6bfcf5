// Lesson load and curriculum nodes: the cases of their descriptions as tables.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "AreaTestWorld.h"
#include "CheckTestDoubles.h"
#include "TestNodeKinds.h"
#include "engine/expressions/CPositionServices.h"
#include "engine/expressions/CRiesenieNepriame.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerCurriculum.h"

using pux_test::CTestAlgoritmus;
using pux_test::CTestRequestProbe;

namespace {

struct CurriculumFixture : ::testing::Test {
    CSIEkvivalenciaPool pool{1, 4, 2, 3};  // four weeks of two days of three periods
    CTestAlgoritmus alg{&pool};
    CFastDObList nodes;

    /// A leaf at a level, every unit its own class, with values given per position.
    CSInteger* Leaf(int nLevel, const std::vector<std::pair<int, int>>& values = {}) {
        auto* p = new CSInteger(nLevel, &nodes);
        p->SetEkvivalencia(pool.GetFullEkvivalencia()->ProjectToLevel(nLevel));
        for (auto [nPosition, v] : values) p->SetValue(nPosition, v);
        return p;
    }
    int At(int w, int d, int h) const { return pool.GetPosition(0, w, d, h); }
};

}  // namespace

TEST_F(CurriculumFixture, SelectionBetweenTwoValuesAndZero) {
    struct Case {
        int select, block, expected;
    };
    const Case cases[] = {{1, 1, 7}, {1, 0, 7}, {0, 1, 0}, {0, 0, 4}};
    for (const Case& c : cases) {
        CSInteger* pSelect = Leaf(STypW, {{0, c.select}});
        CSInteger* pBlock = Leaf(STypW, {{0, c.block}});
        auto* pNode = new CSIntegerVyberMaxNeumiestnenych(STypW, pSelect, pBlock, Leaf(STypW, {{0, 4}}),
                                                          Leaf(STypW, {{0, 7}}), &nodes);
        EXPECT_EQ(pNode->GetValue(0), c.expected) << c.select << c.block;
    }
}

TEST_F(CurriculumFixture, SelectionProposesThroughTheSourceThatDecides) {
    auto* pSelect = new CTestRequestProbe(STypW, &nodes);
    pSelect->BindPool(&pool);
    auto* pBlock = new CTestRequestProbe(STypW, &nodes);
    pBlock->BindPool(&pool);
    pBlock->SetAllValues(1);
    auto* pSelected = new CTestRequestProbe(STypW, &nodes);
    pSelected->BindPool(&pool);
    auto* pNode = new CSIntegerVyberMaxNeumiestnenych(STypW, pSelect, pBlock, Leaf(STypW, {{0, 5}}), pSelected, &nodes);
    CFastDObList moves;
    pNode->GetRiesenia({0, 3, 1}, moves);  // blocked: ask the block to become 0
    ASSERT_EQ(pBlock->m_requests.size(), 1u);
    EXPECT_EQ(pBlock->m_requests[0].m_nTarget, 0);
    EXPECT_EQ(pBlock->m_requests[0].m_bAtLeast, 0);
    pNode->GetRiesenia({0, 6, 1}, moves);  // the otherwise value is below the target
    pNode->GetRiesenia({0, 0, 0}, moves);  // at-most requests are not served
    EXPECT_EQ(pBlock->m_requests.size(), 1u);
    pSelect->SetAllValues(1);
    pNode->GetRiesenia({0, 3, 1}, moves);
    ASSERT_EQ(pSelected->m_requests.size(), 1u);
    EXPECT_EQ(pSelected->m_requests[0].m_nTarget, 3);
}

TEST_F(CurriculumFixture, WeeksOfTheYearAtAPeriodOfTheWeek) {
    CSInteger* pSource = Leaf(STypH, {{At(1, 0, 2), 1}, {At(3, 0, 2), 1}});
    auto* pNode = new CSIntegerStepSumBoolRok(pSource, &nodes);
    EXPECT_TRUE(pNode->m_bNeverNegative);
    for (int w = 0; w < 4; ++w) {
        EXPECT_EQ(pNode->GetValue(At(w, 0, 2)), 2) << w;
        EXPECT_EQ(pNode->GetValue(At(w, 0, 1)), 0) << w;
    }
    pSource->SetValue(At(0, 0, 2), 3);
    EXPECT_EQ(pNode->GetValue(At(2, 0, 2)), 3);
    // Lowering it asks the source to empty each week's period where it is set.
    CFastDObList moves;
    pNode->GetRiesenia({At(2, 0, 2), 2, 0}, moves);
    EXPECT_EQ(moves.GetCount(), 3);
}

TEST_F(CurriculumFixture, ShortfallOfParallelSourcesBetweenSeparators) {
    // Week 0: source A on three periods and B on one before the separator at day 1 period 0;
    // afterwards A alone, with no separator left in the week.
    CSInteger* pSeparator = Leaf(STypH, {{At(0, 1, 0), 1}});
    CSInteger* pA = Leaf(STypH, {{At(0, 0, 0), 1}, {At(0, 0, 1), 1}, {At(0, 0, 2), 1}, {At(0, 1, 2), 1}});
    CSInteger* pB = Leaf(STypH, {{At(0, 0, 1), 1}});
    CFastObList counted;
    counted.Add(pA);
    counted.Add(pB);
    auto* pNode = new CSIntegerCDNeededCards(pSeparator, counted, &nodes);
    EXPECT_EQ(pNode->GetSTyp(), STypW);
    EXPECT_EQ(pNode->GetValue(At(0, 0, 0)), 2);
    EXPECT_EQ(pNode->GetValue(At(1, 0, 0)), 0);
    pB->SetValue(At(0, 0, 2), 1);
    EXPECT_EQ(pNode->GetValue(0), 1);
}

TEST_F(CurriculumFixture, ElevenCountedSourcesAreAllKept) {
    CSInteger* pSeparator = Leaf(STypH, {{At(0, 1, 0), 1}});
    CFastObList counted;
    for (int i = 0; i < 11; ++i) counted.Add(Leaf(STypH));
    auto* pNode = new CSIntegerCDNeededCards(pSeparator, counted, &nodes);
    EXPECT_EQ(pNode->m_Counted.GetCount(), 11);
    static_cast<CSInteger*>(counted.GetAt(10))->SetValue(At(0, 0, 0), 1);  // the eleventh is ahead
    EXPECT_EQ(pNode->GetValue(0), 10);
}

TEST_F(CurriculumFixture, CurriculumDriftOfTwoAreas) {
    // Area 1 has its first two lessons of the week before area 2's first.
    CSInteger* pFirst = Leaf(STypH, {{At(0, 0, 0), 1}, {At(0, 0, 1), 1}});
    CSInteger* pSecond = Leaf(STypH, {{At(0, 0, 2), 1}});
    CFastObList positions;
    positions.Add(pFirst);
    positions.Add(pSecond);
    CFastObList noReserves;
    auto* pNode = new CSIntegerNepredbiehatUcivo(&pool, positions, noReserves, &nodes);
    EXPECT_EQ(pNode->GetValue(0), 1);
    // One unplaced lesson of area 2 widens its totals.
    CSInteger* pReserve = Leaf(STypW, {{0, 1}});
    CFastObList reserves;
    reserves.Add(nullptr);
    reserves.Add(pReserve);
    auto* pWithReserve = new CSIntegerNepredbiehatUcivo(&pool, positions, reserves, &nodes);
    EXPECT_EQ(pWithReserve->GetValue(0), 0);
    pReserve->SetValue(0, 0);
    EXPECT_EQ(pWithReserve->GetValue(0), 1);
    // A lesson of area 2 leaving raises the value (area 1 gets further ahead).
    pSecond->SetValue(At(0, 0, 2), 0);
    EXPECT_EQ(pNode->GetValue(0), 1);
    pFirst->SetValue(At(0, 1, 0), 1);
    EXPECT_EQ(pNode->GetValue(0), 2);
    // At the day ends area 1 is ahead by 2 after day 0 and by 3 after day 1.
    auto* pDayEnd = new CSIntegerNepredbiehatUcivoNaKonciDna(&pool, positions, noReserves, &nodes);
    EXPECT_EQ(pDayEnd->GetValue(0), 2);
    // Lowering it asks each reserve for one more unplaced lesson.
    CFastDObList moves;
    auto* pProbe = new CTestRequestProbe(STypW, &nodes);
    pProbe->BindPool(&pool);
    CFastObList probeReserves;
    probeReserves.Add(pProbe);
    probeReserves.Add(pProbe);
    auto* pAsking = new CSIntegerNepredbiehatUcivo(&pool, positions, probeReserves, &nodes);
    pAsking->GetRiesenia({At(0, 1, 1), 1, 0}, moves);
    ASSERT_EQ(pProbe->m_requests.size(), 2u);
    EXPECT_EQ(pProbe->m_requests[0].m_nPosition, 0);
    EXPECT_EQ(pProbe->m_requests[0].m_nTarget, 1);
    EXPECT_EQ(pProbe->m_requests[0].m_bAtLeast, 1);
}

TEST_F(CurriculumFixture, OneAreaIsNeverAheadAndSeventeenAreasAreAllKept) {
    CFastObList one;
    one.Add(Leaf(STypH, {{0, 1}, {1, 1}, {2, 1}}));
    EXPECT_EQ((new CSIntegerNepredbiehatUcivo(&pool, one, CFastObList(), &nodes))->GetMaxValue(), 0);

    CFastObList many;
    for (int i = 0; i < 16; ++i) many.Add(Leaf(STypH, {{0, 1}}));
    CSInteger* pLast = Leaf(STypH);
    many.Add(pLast);  // the seventeenth area has no lesson: the others are ahead of it
    auto* pNode = new CSIntegerNepredbiehatUcivoNaKonciDna(&pool, many, CFastObList(), &nodes);
    EXPECT_EQ(pNode->m_Positions.GetCount(), 17);
    EXPECT_EQ(pNode->GetValue(0), 2);
    pLast->SetValue(0, 1);
    EXPECT_EQ(pNode->GetValue(0), 0);
}

TEST_F(CurriculumFixture, LessonLoadOverTheWeeksAndItsMoves) {
    CHodinaPlacementBase lesson(&alg, nullptr, 1);
    CParameterNetworkBase term(&alg, 2, &nodes);
    std::vector<std::unique_ptr<CKartaPlacementBase>> cards;
    std::vector<std::unique_ptr<CParameterNetworkBase>> positions;
    for (int i = 0; i < 3; ++i) {
        cards.push_back(std::make_unique<CKartaPlacementBase>(&lesson, i));
        positions.push_back(std::make_unique<CParameterNetworkBase>(&alg, 4, &nodes));
        cards.back()->m_pPositionParameter = positions.back().get();
    }
    CSInteger* pMoznyW = Leaf(STypW, {{At(0, 0, 0), 1}, {At(1, 0, 0), 1}, {At(2, 0, 0), 1}});
    lesson.m_pMoznyW = pMoznyW;
    auto* pWeek = new CSIntegerHodinaHodinFloat(STypW, &lesson, 2, &nodes);
    auto weeks = [&] {
        std::vector<int> v;
        for (int w = 0; w < 4; ++w) v.push_back(pWeek->GetValue(At(w, 0, 0)));
        return v;
    };
    EXPECT_EQ(weeks(), (std::vector<int>{6, 6, 6, 0}));  // 3 cards x 2; week 3 impossible
    cards[0]->Place(0b01, 1, 0);
    cards[1]->Place(0b11, 1, 1);
    EXPECT_EQ(weeks(), (std::vector<int>{6, 4, 2, 0}));
    cards[0]->Remove();
    EXPECT_EQ(weeks(), (std::vector<int>{6, 6, 4, 0}));

    // Raising week 2: move away the card placed elsewhere.
    CFastDObList moves;
    pWeek->GetRiesenia({At(2, 0, 0), 5, 1}, moves);  // one step away
    ASSERT_EQ(moves.GetCount(), 1);
    EXPECT_EQ(static_cast<CRiesenieParameter*>(moves.GetAt(0))->m_pParameter, positions[1].get());
    CFastDObList none;
    pWeek->GetRiesenia({At(2, 0, 0), 7, 1}, none);  // above c x factor
    pWeek->GetRiesenia({At(3, 0, 0), 2, 1}, none);  // an impossible week
    EXPECT_EQ(none.GetCount(), 0);
    for (auto& card : cards) card.reset();
}

TEST(CurriculumAreas, DriftOverTwoAreasReadsTheirPositionsAndReserves) {
    CSIEkvivalenciaPool pool(1, 1, 2, 3);
    pux_test::AreaWorld w(pool, 2);
    CFastObList areas;
    areas.Add(w.owner->FindOrCreatePlocha(w.Lessons({0})));
    areas.Add(w.owner->FindOrCreatePlocha(w.Lessons({1})));
    CFastDObList nodes;
    auto* pNode = new CSIntegerNepredbiehatUcivo(&pool, areas, &nodes);
    ASSERT_EQ(pNode->m_Plochy.GetCount(), 2);
    EXPECT_EQ(pNode->m_Reserves.GetAt(1), static_cast<CPlocha*>(areas.GetAt(1))->GetAggregate(PAK_TYZDEN_MAXNEUMIESTNENYCH));
    w.Set(0, PAK_POS, pool.GetPosition(0, 0, 0, 0), 1);
    w.Set(0, PAK_POS, pool.GetPosition(0, 0, 0, 1), 1);
    EXPECT_EQ(pNode->GetValue(0), 1);
    w.H(1)->Leaf(PAK_TYZDEN_MAXNEUMIESTNENYCH)->SetAllValues(1);
    EXPECT_EQ(pNode->GetValue(0), 0);
    nodes.DeleteAll();
}
