// Areas: construction and masks, aggregates built on request over a fake helper's
// lessons (against a from-scratch recomputation while lessons move), the areas
// around an area, implied day limits, the placement answer and the texts.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CheckTestDoubles.h"
#include "NetworkOracle.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSInteger.h"
#include "engine/expressions/SDumpLinks.h"
#include "lessons/CHodina.h"
#include "model/CRokObject.h"
#include "model/CRok.h"
#include "records/CPredmet.h"
#include "records/CVolno.h"

using pux_test::CTestAlgoritmus;
using pux_test::CTestHelper;
using pux_test::CTestHodinaHelper;
using pux_test::CTestKartaHelper;
using pux_test::CTestParameter;
using pux_test::CTestPodmienka;

namespace {

/// A school year of lessons, their solver objects and an owner helper.
struct PlochaWorld {
    // Held by reference, so the pool must outlive this object; PlochaFixture declares pool before
    // w for that reason.
    CSIEkvivalenciaPool& pool;
    CTestAlgoritmus alg;
    std::vector<std::unique_ptr<CPredmet>> subjects;
    // The solver helpers and the owner's m_Hodiny hold plain pointers into these lessons. Moving a
    // unique_ptr into the vector leaves the lesson's address unchanged, so pointers taken in the
    // constructor stay valid as the vector grows.
    std::vector<std::unique_ptr<CHodina>> lessons;
    std::vector<std::unique_ptr<CTestHodinaHelper>> lessonHelpers;
    std::unique_ptr<CTestHelper> owner;

    // Lesson i gets record id 100 + i, m_nLength i % 2 and subject i % nSubjects. With 4 lessons
    // and 2 subjects, lessons 0 and 2 share one subject and 1 and 3 the other, which the subject
    // and filter tests count on. Without subjects m_pPredmet is left alone, which also avoids a
    // modulo by zero.
    PlochaWorld(CSIEkvivalenciaPool& p, int nLessons, int nSubjects) : pool(p), alg(&p) {
        for (int s = 0; s < nSubjects; ++s) subjects.push_back(std::make_unique<CPredmet>());
        owner = std::make_unique<CTestHelper>(&alg);
        owner->m_sName = "Owner";
        for (int i = 0; i < nLessons; ++i) {
            auto pHodina = std::make_unique<CHodina>();
            pHodina->m_nRecordId = 100 + i;
            pHodina->m_nLength = i % 2;
            if (nSubjects) pHodina->m_pPredmet = subjects[static_cast<std::size_t>(i % nSubjects)].get();
            lessonHelpers.push_back(std::make_unique<CTestHodinaHelper>(&alg, pHodina.get()));
            owner->m_Hodiny.Add(pHodina.get());
            // The move comes last because it empties pHodina, and the helper and the owner's list
            // above still read it.
            lessons.push_back(std::move(pHodina));
        }
    }
    ~PlochaWorld() {
        owner.reset();  // areas first: their nodes listen to the lessons' leaves
        lessonHelpers.clear();
    }
    CHodina* L(int i) { return lessons[static_cast<std::size_t>(i)].get(); }
    CTestHodinaHelper* H(int i) { return lessonHelpers[static_cast<std::size_t>(i)].get(); }
    // Keeps the order of the indices, so a test can ask for the same set of lessons in two
    // different orders.
    CFastObList Lessons(std::initializer_list<int> idx) {
        CFastObList list;
        for (int i : idx) list.Add(L(i));
        return list;
    }
    /// Places or removes a lesson period at a position (its "Pos" leaf).
    void Place(int i, int nPosition, int nDelta) {
        // The leaf is changed by class, not by position, so the position is first mapped to its
        // class. The change is a delta: placing twice at one position gives 2, and callers must
        // not remove more than they placed.
        CSInteger* pPos = H(i)->Leaf(PAK_POS);
        pPos->ApplyChange(pPos->GetClassOf(nPosition), nDelta);
    }
};

// With these dimensions a day spans 4 consecutive positions and a week 12, 24 in all. Week 1, day
// 2, period 1 is position (1 * 3 + 2) * 4 + 1 = 21.
struct PlochaFixture : ::testing::Test {
    CSIEkvivalenciaPool pool{1, 2, 3, 4};  // 2 weeks of 3 days of 4 periods
    // Declared after the pool so that it is destroyed first, while the pool its nodes use still
    // exists.
    PlochaWorld w{pool, 4, 2};
    CPlocha* Own() { return w.owner->GetOwnPlocha(); }
};

// Builds a period-level mask that is 1 everywhere except at the given (day, period) pairs, which
// become 0 in each week of each term. An empty list gives a full mask. The node is created with
// the given list as its owner, and the callers never delete it themselves.
CSInteger* MaskNode(CSIEkvivalenciaPool& pool, CFastObList& owner, std::vector<std::pair<int, int>> zeros) {
    auto* p = new CSInteger(STypH, &owner);
    p->SetEkvivalencia(pool.GetFullEkvivalencia());
    p->SetAllValues(1);
    for (int t = 0; t < pool.GetDim(STypT); ++t)
        for (int wk = 0; wk < pool.GetDim(STypW); ++wk)
            for (auto [d, h] : zeros) p->SetValue(pool.GetPosition(t, wk, d, h), 0);
    return p;
}

}  // namespace

// --- construction and the cache ------------------------------------------------------------

TEST_F(PlochaFixture, OwnAreaAndTheCacheOfAggregates) {
    // The own area is the one over all of the helper's lessons. Asking for the same set in reverse
    // order must lead back to it, so areas are matched as sets and not as sequences.
    CPlocha* pOwn = Own();
    ASSERT_NE(pOwn, nullptr);
    EXPECT_EQ(w.owner->m_pPlocha, pOwn);
    EXPECT_EQ(w.owner->FindOrCreatePlocha(w.Lessons({3, 2, 1, 0})), pOwn);  // the same set
    EXPECT_EQ(pOwn->m_sName, "Plocha");
    EXPECT_TRUE(pOwn->m_bAllCertain);
    EXPECT_EQ(pOwn->m_pMask, nullptr);
    EXPECT_EQ(pOwn->m_pParent, nullptr);

    CSInteger* pDay = pOwn->GetAggregate(PAK_DEN_SUM);
    ASSERT_NE(pDay, nullptr);
    // The second request has to return the same node. A rebuilt one would leave earlier listeners
    // on a stale node, and m_nAsked would reach 2.
    EXPECT_EQ(pOwn->GetAggregate(PAK_DEN_SUM), pDay);
    EXPECT_EQ(w.owner->m_nAsked[PAK_DEN_SUM], 1);  // the helper is asked once
    EXPECT_EQ(pDay->GetSTyp(), STypD);

    // A node supplied by the helper takes precedence over the area's own recipe and is returned as
    // it is, not wrapped. It is put in place before the first request for this kind, because a
    // kind once built is answered from the cache.
    CSInteger supplied(STypW);
    supplied.BindPool(&pool);
    w.owner->m_supplied[PAK_TYZDEN_SUMBOOL] = &supplied;
    EXPECT_EQ(pOwn->GetAggregate(PAK_TYZDEN_SUMBOOL), &supplied);

    // Kinds outside 0..PAK_KIND_COUNT-1 give null instead of reading past the cache; both ends are
    // tried.
    EXPECT_EQ(pOwn->GetAggregate(-1), nullptr);
    EXPECT_EQ(pOwn->GetAggregate(PAK_KIND_COUNT), nullptr);
    EXPECT_EQ(pOwn->GetAggregate(PAK_CELKOVO_ZIAKOV), nullptr);  // only a helper supplies it
    // A null result is remembered too: the kind counts as built although it has no node, so
    // "built" must not be read as "has a node".
    EXPECT_TRUE(pOwn->IsAggregateBuilt(PAK_CELKOVO_ZIAKOV));
}

TEST_F(PlochaFixture, AreaOverOtherLessonsIsFoundAgainAndKeepsItsOrder) {
    CPlocha* pSub = w.owner->FindOrCreatePlocha(w.Lessons({2, 0}));
    EXPECT_NE(pSub, Own());
    EXPECT_EQ(w.owner->FindOrCreatePlocha(w.Lessons({0, 2})), pSub);
    // The area keeps the order of the request that created it, here lesson 2 before lesson 0. The
    // later request for {0, 2} finds it but does not reorder it.
    EXPECT_EQ(pSub->m_Hodiny.GetAt(0), w.L(2));
    EXPECT_EQ(Own()->GetSubPlocha(w.Lessons({2, 0})), pSub);
    // Two areas after four look-ups: the own area and the one over {2, 0}. A duplicate for the
    // other order would make it 3.
    EXPECT_EQ(w.owner->m_Plochy.GetCount(), 2);
    EXPECT_EQ(w.owner->m_UnmaskedPlochy.GetCount(), 2);
}

TEST_F(PlochaFixture, SelfReferringRecipeEndsWithNull) {
    // A lesson helper that supplies no "Pos" node: its area's recipe comes back to itself.
    w.H(1)->m_noLeafKinds[PAK_POS] = true;
    // Building this node must end even though lesson 1 leads back to its own recipe: the inner
    // request yields null and that lesson adds nothing. Lesson 0 still reaches the sum, so its
    // period at position 5 reads 1.
    CSInteger* pPos = Own()->GetAggregate(PAK_POS);
    ASSERT_NE(pPos, nullptr);
    w.Place(0, 5, 1);
    EXPECT_EQ(pPos->GetValue(5), 1);
}

// --- aggregates against a from-scratch recomputation ----------------------------------------

namespace {

/// The expected value of an aggregate kind of an area over lessons whose "Pos" leaves are
/// given, at a position.
int ScratchAggregate(int nKind, PlochaWorld& w, const std::vector<int>& lessons, int p) {
    // Works only from the lessons' "Pos" leaves and the pool's strides and never asks an area for
    // a node, so an error in a recipe cannot hide in the expected value as well.
    const CSIEkvivalenciaPool& pool = w.pool;
    auto pos = [&](int q) {
        int v = 0;
        for (int i : lessons) v += w.H(i)->Leaf(PAK_POS)->GetValue(q);
        return v;
    };
    // First position of the unit that holds q, by integer division and then multiplication. With a
    // day stride of 4, position 6 gives 6 / 4 * 4 = 4.
    auto unit = [&](int nLevel, int q) { return q / pool.GetStride(nLevel) * pool.GetStride(nLevel); };
    // Adds f over the unit of level nLevel around p, moving nStep positions at a time. Step 1
    // visits each period; a larger step visits one position per day or week, for an f that itself
    // covers that whole day or week.
    auto sumOver = [&](int nLevel, int nStep, auto f) {
        int v = 0;
        const int nStart = unit(nLevel, p);
        for (int q = nStart; q < nStart + pool.GetStride(nLevel); q += nStep) v += f(q);
        return v;
    };
    auto daySum = [&](int q) {
        int v = 0;
        for (int r = unit(STypD, q); r < unit(STypD, q) + pool.GetStride(STypD); ++r) v += pos(r);
        return v;
    };
    auto weekSum = [&](int q) {
        int v = 0;
        for (int r = unit(STypW, q); r < unit(STypW, q) + pool.GetStride(STypW); ++r) v += pos(r);
        return v;
    };
    // Positions in one day and in one week, used as steps. With 3 days of 4 periods they are 4 and
    // 12, so a week starting at 12 is visited at 12, 16 and 20, once per day.
    const int H = pool.GetStride(STypD);
    const int D = pool.GetStride(STypW);
    switch (nKind) {
    case PAK_POS: return pos(p);
    case PAK_DEN_SUM: return sumOver(STypD, 1, pos);
    case PAK_TYZDEN_SUM: return sumOver(STypW, 1, pos);
    case PAK_TERM_SUM: return sumOver(STypT, 1, pos);
    case PAK_ROK_SUM: return sumOver(STypY, 1, pos);
    // The SUMBOOL kinds count occupied periods rather than lessons: two lessons in one period add
    // 2 to the plain sum but 1 here.
    case PAK_DEN_SUMBOOL: return sumOver(STypD, 1, [&](int q) { return pos(q) >= 1 ? 1 : 0; });
    case PAK_TYZDEN_SUMBOOL: return sumOver(STypW, 1, [&](int q) { return pos(q) >= 1 ? 1 : 0; });
    case PAK_TERM_SUMBOOL: return sumOver(STypT, 1, [&](int q) { return pos(q) >= 1 ? 1 : 0; });
    case PAK_ROK_SUMBOOL: return sumOver(STypY, 1, [&](int q) { return pos(q) >= 1 ? 1 : 0; });
    // Counts days with at least one lesson. Stepping by a single period instead would count each
    // occupied day once for each of its periods.
    case PAK_TYZDEN_SUMBOOLDNI: return sumOver(STypW, H, [&](int q) { return daySum(q) >= 1 ? 1 : 0; });
    case PAK_TERM_SUMBOOLDNI: return sumOver(STypT, H, [&](int q) { return daySum(q) >= 1 ? 1 : 0; });
    case PAK_ROK_SUMBOOLDNI: return sumOver(STypY, H, [&](int q) { return daySum(q) >= 1 ? 1 : 0; });
    case PAK_ROK_SUMBOOLTYZDNOV: return sumOver(STypY, D, [&](int q) { return weekSum(q) >= 1 ? 1 : 0; });
    // Counts different subjects on the day, not lessons: a subject is added once, when the first
    // of its lessons with a period that day is met. Two lessons of one subject on a day give 1.
    case PAK_DEN_PREDMETOV: {
        std::vector<CPredmet*> seen;
        for (int i : lessons) {
            CPredmet* pSubject = w.L(i)->m_pPredmet;
            int v = 0;
            for (int r = unit(STypD, p); r < unit(STypD, p) + H; ++r) v += w.H(i)->Leaf(PAK_POS)->GetValue(r);
            if (v >= 1 && std::find(seen.begin(), seen.end(), pSubject) == seen.end()) seen.push_back(pSubject);
        }
        return static_cast<int>(seen.size());
    }
    // The two question-mark kinds in the test's list end up here. No lesson is given question
    // marks in that test, so 0 is expected for them at each position.
    default: return 0;
    }
}

}  // namespace

// Builds small random years and compares each kind at each position with the recomputation after
// each change. This catches a node that is right when built but misses a later update, or applies
// one twice.
TEST(PlochaAggregates, FollowTheLessonsAndEqualRecomputation) {
    const int kinds[] = {PAK_POS,          PAK_DEN_SUM,           PAK_TYZDEN_SUM,        PAK_TERM_SUM,
                         PAK_ROK_SUM,      PAK_DEN_SUMBOOL,       PAK_TYZDEN_SUMBOOL,    PAK_TERM_SUMBOOL,
                         PAK_ROK_SUMBOOL,  PAK_TYZDEN_SUMBOOLDNI, PAK_TERM_SUMBOOLDNI,   PAK_ROK_SUMBOOLDNI,
                         PAK_ROK_SUMBOOLTYZDNOV, PAK_DEN_PREDMETOV, PAK_POS_OTAZNIKY,    PAK_DEN_SUMBOOL_OTAZNIKY};
    for (std::uint64_t nSeed = 1; nSeed <= 40; ++nSeed) {
        pux_oracle::Rng rng(nSeed);
        using pux_oracle::RandInt;
        // A dimension of 1 is drawn on purpose as well: with one period a day, or one day a week,
        // neighbouring levels fall together and recipes meet partitions whose classes coincide.
        CSIEkvivalenciaPool pool(RandInt(rng, 1, 2), RandInt(rng, 1, 3), RandInt(rng, 1, 3), RandInt(rng, 1, 3));
        PlochaWorld w(pool, RandInt(rng, 1, 5), RandInt(rng, 1, 3));
        const int nLessons = static_cast<int>(w.lessons.size());
        // The owner's own area and one area over part of its lessons.
        std::vector<int> part;
        // The second area takes the lessons with even index. With a single lesson that is the full
        // set, so both entries of areas are then the same object.
        CFastObList partList;
        for (int i = 0; i < nLessons; i += 2) {
            part.push_back(i);
            partList.Add(w.L(i));
        }
        std::vector<int> all;
        for (int i = 0; i < nLessons; ++i) all.push_back(i);
        struct SArea {
            CPlocha* pPlocha;
            std::vector<int>* pLessons;
        };
        const SArea areas[] = {{w.owner->GetOwnPlocha(), &all}, {w.owner->FindOrCreatePlocha(partList), &part}};
        // The first call builds the nodes; later calls get the cached ones, so from then on the
        // comparison tests how changes spread and not how nodes are built.
        auto compare = [&](const std::string& phase) {
            for (const SArea& a : areas)
                for (int k : kinds) {
                    CSInteger* pNode = a.pPlocha->GetAggregate(k);
                    ASSERT_NE(pNode, nullptr) << k;
                    for (int p = 0; p < pool.GetPositionCount(); ++p)
                        ASSERT_EQ(pNode->GetValue(p), ScratchAggregate(k, w, *a.pLessons, p))
                            << "seed " << nSeed << " " << phase << " kind " << CPlocha::GetAggregateName(k) << " position " << p;
                }
        };
        // Some lessons are placed before the aggregates exist, the rest afterwards.
        for (int s = 0; s < 3; ++s) w.Place(RandInt(rng, 0, nLessons - 1), RandInt(rng, 0, pool.GetPositionCount() - 1), 1);
        // Lessons placed so far were there before any node existed, so the nodes have to pick up
        // existing values when they are built. The steps below then test updates alone.
        compare("after building");
        for (int s = 0; s < 25; ++s) {
            const int i = RandInt(rng, 0, nLessons - 1);
            const int p = RandInt(rng, 0, pool.GetPositionCount() - 1);
            const int nNow = w.H(i)->Leaf(PAK_POS)->GetValue(p);
            // The condition reads as (nNow > 0 && coin) ? -1 : 1. A period is taken away only
            // where the lesson has one, so leaves never go below 0, and the coin is drawn only in
            // that case.
            w.Place(i, p, nNow > 0 && RandInt(rng, 0, 1) ? -1 : 1);
            compare("step " + std::to_string(s));
            // A failed ASSERT inside the lambda returns from the lambda only. Without this line
            // the remaining steps would run on and bury the first mismatch under later ones.
            if (HasFatalFailure()) return;
        }
    }
}

TEST_F(PlochaFixture, LessonSummedKindsAndConstants) {
    CPlocha* pOwn = Own();
    // Class 1 of the week-level leaf is week 1, so the lessons bring 1, 2, 3 and 4 hours there and
    // none in week 0. The area's node must add up to 10 and 0.
    for (int i = 0; i < 4; ++i) w.H(i)->Leaf(PAK_TYZDEN_HODIN)->SetClassValue(1, i + 1);
    CSInteger* pHours = pOwn->GetAggregate(PAK_TYZDEN_HODIN);
    ASSERT_NE(pHours, nullptr);
    EXPECT_EQ(pHours->GetSTyp(), STypW);
    EXPECT_EQ(pHours->GetValue(pool.GetPosition(0, 1, 0, 0)), 1 + 2 + 3 + 4);
    EXPECT_EQ(pHours->GetValue(0), 0);

    // A sub-helper answers for its lessons with its own area's node.
    CTestHelper sub(&w.alg);
    sub.m_Hodiny.Add(w.L(1));
    sub.m_Hodiny.Add(w.L(2));
    CSInteger subNode(STypW);
    subNode.BindPool(&pool);
    subNode.SetAllValues(100);
    sub.m_supplied[PAK_TYZDEN_HODIN] = &subNode;
    // The sub-helper covers lessons 1 and 2 and is added before the area below is created. That
    // area then takes 100 from the sub-helper's node plus 1 from lesson 0, giving 101, where
    // adding the three lessons one by one would give 1 + 2 + 3 = 6.
    w.owner->m_SubHelpers.Add(&sub);
    CPlocha* pOther = w.owner->FindOrCreatePlocha(w.Lessons({0, 1, 2}));
    EXPECT_EQ(pOther->GetAggregate(PAK_TYZDEN_HODIN)->GetValue(pool.GetPosition(0, 1, 0, 0)), 1 + 100);
    // sub is local to this test while the owner belongs to the fixture and lives longer, so the
    // pointer is taken out before sub goes.
    w.owner->m_SubHelpers.RemoveAll();

    // m_nLength holds the length minus one: the values 0 and 1 become lengths 1 and 2.
    EXPECT_EQ(pOwn->GetAggregate(PAK_MINDLZKA)->GetValue(0), 1);
    EXPECT_EQ(pOwn->GetAggregate(PAK_MAXDLZKA)->GetValue(0), 2);
    // Without lessons there is no shortest or longest length, and both kinds answer 0. Adding the
    // one to an empty minimum would give 1 instead.
    CPlocha* pEmpty = w.owner->FindOrCreatePlocha(CFastObList());
    EXPECT_EQ(pEmpty->GetAggregate(PAK_MINDLZKA)->GetValue(0), 0);
    EXPECT_EQ(pEmpty->GetAggregate(PAK_MAXDLZKA)->GetValue(0), 0);

    // Cards of a lesson that may stay unplaced count while without a position.
    CTestKartaHelper card1(&pool), card2(&pool);
    w.H(0)->m_Karty.Add(&card1);
    w.H(0)->m_Karty.Add(&card2);
    // Lesson 0 may stay unplaced, so its two cards count. Were lesson 1 counted too, card1 would
    // come in a second time and the result would be 3.
    w.H(0)->m_bMozeNeumiestnit = true;
    w.H(1)->m_Karty.Add(&card1);  // not counted: its lesson must be placed
    // Requested before the cards lose their positions, so the 2 below also shows that the node
    // follows the cards.
    CSInteger* pUnplaced = pOwn->GetAggregate(PAK_PRIDELENAPOZICIANIC);
    card1.GetNoPositionValueNode()->SetAllValues(1);
    card2.GetNoPositionValueNode()->SetAllValues(1);
    EXPECT_EQ(pUnplaced->GetValue(0), 2);
}

TEST_F(PlochaFixture, RecipesOverShiftsCountsRoomsAndLogic) {
    CPlocha* pOwn = Own();
    auto at = [&](int wk, int d, int h) { return pool.GetPosition(0, wk, d, h); };

    // The period before a placement's first period.
    CSInteger* pFirst = w.H(0)->Leaf(PAK_FIRSTPOS);
    // Only the first-period leaf is set, so BEFOREFIRSTPOS is seen to read that leaf and not the
    // occupancy. A first period 2 on day 1 marks period 1 of the same day and nothing at period 2
    // itself.
    pFirst->SetValue(at(0, 1, 2), 1);
    CSInteger* pBefore = pOwn->GetAggregate(PAK_BEFOREFIRSTPOS);
    ASSERT_NE(pBefore, nullptr);
    EXPECT_EQ(pBefore->GetValue(at(0, 1, 1)), 1);
    EXPECT_EQ(pBefore->GetValue(at(0, 1, 2)), 0);

    // Days of the week on which a period is occupied, collected on the week's first day.
    w.Place(0, at(0, 0, 1), 1);
    w.Place(1, at(0, 2, 1), 1);
    w.Place(2, at(1, 1, 1), 1);
    // Period 1 is occupied on days 0 and 2 of week 0 and on day 1 of week 1, giving 2 and 1. The
    // result is kept at day 0 of each week at the same period, so the other days read 0 even
    // between occupied ones.
    CSInteger* pVertical = pOwn->GetAggregate(PAK_VERTICALTYZDEN_SUMBOOL);
    ASSERT_NE(pVertical, nullptr);
    EXPECT_EQ(pVertical->GetValue(at(0, 0, 1)), 2);
    EXPECT_EQ(pVertical->GetValue(at(1, 0, 1)), 1);
    EXPECT_EQ(pVertical->GetValue(at(0, 1, 1)), 0);

    // Minutes: the period lengths times the lessons there.
    CSInteger minutes(STypH);  // the length of each period
    minutes.SetEkvivalencia(pool.GetLevelEkvivalencia(STypH));
    minutes.SetAllValues(45);
    // The generator's length node is set before the minutes are requested. Week 0 holds two lesson
    // periods, 2 * 45 = 90, and week 1 one, 45.
    w.alg.m_pDlzkaPozicii = &minutes;
    CSInteger* pWeekMinutes = pOwn->GetAggregate(PAK_TYZDEN_MINUT);
    ASSERT_NE(pWeekMinutes, nullptr);
    EXPECT_EQ(pWeekMinutes->GetValue(at(0, 0, 0)), 90);
    EXPECT_EQ(pWeekMinutes->GetValue(at(1, 0, 0)), 45);

    // Forbidden and possible positions of two lessons.
    CFastDObList forbidden;
    // On day 0 lesson 0 is barred from periods 0 and 1 and lesson 1 from periods 1 and 2, in both
    // weeks. Only period 1 is barred for both, and the expectations below rest on that overlap.
    for (int i = 0; i < 2; ++i) {
        auto* p = new CSInteger(STypH, &forbidden);
        p->SetEkvivalencia(pool.GetFullEkvivalencia());
        for (int wk = 0; wk < 2; ++wk) {
            p->SetValue(at(wk, 0, i), 1);
            p->SetValue(at(wk, 0, i + 1), 1);
        }
        w.H(i)->m_pZakazane = p;
    }
    CPlocha* pTwo = w.owner->FindOrCreatePlocha(w.Lessons({0, 1}));
    CSInteger* pNone = pTwo->GetAggregate(PAK_ZAKAZANEPOZICIE);
    // The complement of the node above: a position is possible as soon as one lesson may use it.
    // Period 2 is closed to lesson 1 but open to lesson 0, so it reads 1.
    CSInteger* pPossible = pTwo->GetAggregate(PAK_MOZNEPOS);
    ASSERT_NE(pNone, nullptr);
    ASSERT_NE(pPossible, nullptr);
    EXPECT_EQ(pNone->GetValue(at(0, 0, 1)), 1);  // forbidden for both
    EXPECT_EQ(pNone->GetValue(at(0, 0, 0)), 0);
    EXPECT_EQ(pPossible->GetValue(at(0, 0, 1)), 0);
    EXPECT_EQ(pPossible->GetValue(at(0, 0, 2)), 1);
    // Day 0 loses only period 1, which leaves 3 of its 4 periods. The week keeps all 3 days, since
    // a day counts as soon as one of its periods is possible.
    EXPECT_EQ(pTwo->GetAggregate(PAK_DEN_MOZNEPOS)->GetValue(at(1, 0, 3)), 3);
    EXPECT_EQ(pTwo->GetAggregate(PAK_TYZDEN_DNI_MOZNEPOS)->GetValue(at(1, 0, 0)), 3);

    // Free of lessons and of crosses.
    CSInteger* pFree = pTwo->GetAggregate(PAK_POS_NA_KRIZIKOCH);
    ASSERT_NE(pFree, nullptr);
    EXPECT_EQ(pFree->GetValue(at(0, 0, 1)), 0);
    EXPECT_EQ(pFree->GetValue(at(0, 0, 2)), 1);
    EXPECT_EQ(pFree->GetValue(at(1, 1, 1)), 1);  // lesson 2 is not in the area
    // minutes is local, while the generator outlives this test body with the fixture.
    w.alg.m_pDlzkaPozicii = nullptr;
}

TEST_F(PlochaFixture, RoomsInUsePerDay) {
    CRokObject room1, room2;
    CTestKartaHelper c0a(&pool), c0b(&pool), c1(&pool);
    w.H(0)->m_Ucebne.Add(&room1);
    w.H(0)->m_Ucebne.Add(&room2);
    w.H(0)->m_Karty.Add(&c0a);
    w.H(0)->m_Karty.Add(&c0b);
    w.H(1)->m_Ucebne.Add(&room1);
    w.H(1)->m_Karty.Add(&c1);
    auto at = [&](int d, int h) { return pool.GetPosition(0, 0, d, h); };
    // A card's periods and its room are separate nodes. The count has to join them: a room is in
    // use on a day when a card that has the room also has a period that day.
    c0a.GetPositionAggregate(PAK_POS)->SetValue(at(0, 0), 1);
    c0b.GetPositionAggregate(PAK_POS)->SetValue(at(0, 2), 1);
    c1.GetPositionAggregate(PAK_POS)->SetValue(at(1, 3), 1);
    c0a.SetRoom(&room1, 1);
    c0b.SetRoom(&room2, 1);
    c1.SetRoom(&room1, 1);
    CPlocha* pTwo = w.owner->FindOrCreatePlocha(w.Lessons({0, 1}));
    CSInteger* pRooms = pTwo->GetAggregate(PAK_DEN_UCEBNI);
    ASSERT_NE(pRooms, nullptr);
    // Day 0 has card c0a in room 1 and c0b in room 2, day 1 has c1 in room 1, and day 2 has
    // nothing.
    EXPECT_EQ(pRooms->GetValue(at(0, 1)), 2);
    EXPECT_EQ(pRooms->GetValue(at(1, 1)), 1);
    EXPECT_EQ(pRooms->GetValue(at(2, 1)), 0);
    // The old room is released before the new one is set, so the card never counts for two rooms.
    // Both cards of day 0 are then in room 1, which counts once.
    c0b.SetRoom(&room2, 0);
    c0b.SetRoom(&room1, 1);
    EXPECT_EQ(pRooms->GetValue(at(0, 1)), 1);
    c0a.GetPositionAggregate(PAK_POS)->SetValue(at(0, 0), 0);
    EXPECT_EQ(pRooms->GetValue(at(0, 1)), 1);  // c0b is still in room 1
    // Room 1 is used on two days but is one room over the year, so the yearly count is not the sum
    // of the daily ones.
    EXPECT_EQ(pTwo->GetAggregate(PAK_ROK_UCEBNI)->GetValue(0), 1);

    // A masked area counts only the card periods inside the mask.
    CFastDObList masks;
    // The mask closes day 1, period 3, the only period of c1, so day 1 drops to 0. Day 0 is
    // untouched and keeps its one room.
    CPlocha* pMasked = w.owner->FindPlochaWithMask(w.Lessons({0, 1}), MaskNode(pool, masks, {{1, 3}}));
    EXPECT_EQ(pMasked->GetAggregate(PAK_DEN_UCEBNI)->GetValue(at(1, 0)), 0);
    EXPECT_EQ(pMasked->GetAggregate(PAK_DEN_UCEBNI)->GetValue(at(0, 0)), 1);
}

// --- masks ---------------------------------------------------------------------------------

TEST_F(PlochaFixture, MaskedAreaFiltersPositionsButSumsLessonKindsUnmasked) {
    CFastDObList masks;
    // Two closed periods: day 1 period 2 and day 2 period 0, the same in both weeks.
    CSInteger* pMask = MaskNode(pool, masks, {{1, 2}, {2, 0}});
    CPlocha* pMasked = w.owner->FindPlochaWithMask(w.owner->m_Hodiny, pMask);
    ASSERT_NE(pMasked, Own());
    ASSERT_NE(pMasked->m_pMask, nullptr);
    // The masked area hangs under the unmasked area over the same lessons and is kept out of the
    // unmasked list, so a look-up without a mask cannot return it by mistake.
    EXPECT_EQ(pMasked->m_pParent, Own());
    EXPECT_TRUE(Own()->m_SubPlochy.Contains(pMasked));
    EXPECT_FALSE(w.owner->m_UnmaskedPlochy.Contains(pMasked));
    EXPECT_EQ(pMasked->GetAggregate(PAK_IBAPOZICIE), pMasked->m_pMask);
    // The 24 positions reduce to 12 classes because the mask is the same in both weeks; reading it
    // in week 1 still gives the right value.
    EXPECT_EQ(pMasked->m_pMask->GetClassCount(), 3 * 4);  // one class per day of the week and period
    EXPECT_EQ(pMasked->m_pMask->GetValue(pool.GetPosition(0, 1, 1, 2)), 0);
    EXPECT_EQ(pMasked->m_pMask->GetValue(pool.GetPosition(0, 1, 1, 1)), 1);
    // Masks are compared by their values and not by node: a new node with the same zeros listed in
    // another order finds the same area, while dropping one zero gives a different one.
    EXPECT_EQ(w.owner->FindPlochaWithMask(w.owner->m_Hodiny, MaskNode(pool, masks, {{2, 0}, {1, 2}})), pMasked);
    EXPECT_NE(w.owner->FindPlochaWithMask(w.owner->m_Hodiny, MaskNode(pool, masks, {{2, 0}})), pMasked);
    EXPECT_EQ(w.owner->FindPlochaWithMask(w.owner->m_Hodiny, MaskNode(pool, masks, {})), Own());  // a full mask

    // The two periods lie next to each other on one day, one inside the mask and one outside.
    // Without the mask the day sum would be 2.
    const int pIn = pool.GetPosition(0, 0, 1, 1);
    const int pOut = pool.GetPosition(0, 0, 1, 2);
    w.Place(0, pIn, 1);
    w.Place(1, pOut, 1);
    EXPECT_EQ(pMasked->GetAggregate(PAK_POS)->GetValue(pIn), 1);
    EXPECT_EQ(pMasked->GetAggregate(PAK_POS)->GetValue(pOut), 0);
    EXPECT_EQ(pMasked->GetAggregate(PAK_DEN_SUM)->GetValue(pIn), 1);
    // Kinds summed over lessons do not depend on positions, so the masked area hands out the very
    // node of the unmasked one.
    EXPECT_EQ(pMasked->GetAggregate(PAK_TYZDEN_HODIN), Own()->GetAggregate(PAK_TYZDEN_HODIN));
    // Holds only as long as nothing above asks the unmasked area for PAK_DEN_SUM, since that
    // request would reach the helper and be counted.
    EXPECT_EQ(w.owner->m_nAsked.count(PAK_DEN_SUM), 0u);  // a masked area does not ask its helper
}

TEST(PlochaMask, TimeOffGridWithoutCrossesGivesAnUnmaskedArea) {
    CRok rok;
    ASSERT_TRUE(rok.SetObdobieCounts(1, 1, 3));
    ASSERT_TRUE(rok.SetPeriodCount(4));
    CSIEkvivalenciaPool* pPool = GetEkvivalenciaPool(rok);
    PlochaWorld w(*pPool, 2, 1);
    CVolno volno(VolnoKindTeacher);
    volno.m_pRok = &rok;
    // The third and fourth arguments are day and period. As the results below show, the value 2 is
    // a question mark, which leaves the mask open, and 0 is a cross, which closes the position.
    volno.AccessCellsAt(0, -1, 1, 3, nullptr, CVolno::OpSet(2));  // a question mark is no cross
    EXPECT_TRUE(IsPlochaMaskFull(&volno, &w.alg));
    EXPECT_EQ(w.owner->FindPlochaWithMask(w.owner->m_Hodiny, &volno), w.owner->GetOwnPlocha());
    volno.AccessCellsAt(0, -1, 2, 1, nullptr, CVolno::OpSet(0));
    // One cross is enough to make the mask count, and the same grid that led to the own area
    // before the change now gives a masked one.
    EXPECT_FALSE(IsPlochaMaskFull(&volno, &w.alg));
    CPlocha* pMasked = w.owner->FindPlochaWithMask(w.owner->m_Hodiny, &volno);
    ASSERT_NE(pMasked->m_pMask, nullptr);
    EXPECT_EQ(pMasked->m_pMask->GetValue(pPool->GetPosition(0, 0, 2, 1)), 0);
    EXPECT_EQ(pMasked->m_pMask->GetValue(pPool->GetPosition(0, 0, 1, 3)), 1);
    // Periods outside the generator's range are not looked at.
    w.alg.m_nFirstHodina = 2;
    // The cross sits at period 1, below the generator's new first period 2, so the grid counts as
    // full again.
    EXPECT_TRUE(IsPlochaMaskFull(&volno, &w.alg));

    w.owner->m_pVolno = &volno;
    // The crosses kind is the mask turned round: 1 where the grid has a cross, 0 at the question
    // mark. The cross is reported although its period now lies before the generator's first one.
    CSInteger* pCrosses = w.owner->GetOwnPlocha()->GetAggregate(PAK_KRIZIKY);
    EXPECT_EQ(pCrosses->GetValue(pPool->GetPosition(0, 0, 2, 1)), 1);
    EXPECT_EQ(pCrosses->GetValue(pPool->GetPosition(0, 0, 1, 3)), 0);
    EXPECT_EQ(w.owner->GetOwnPlocha()->GetAggregate(PAK_OTAZNIKY)->GetValue(pPool->GetPosition(0, 0, 1, 3)), 1);
    // volno is declared after w and so is destroyed before it; the owner must not keep the pointer
    // until its own teardown.
    w.owner->m_pVolno = nullptr;
}

// --- an area without lessons ----------------------------------------------------------------

TEST_F(PlochaFixture, AreaWithoutLessons) {
    // An empty area is a real object with defined answers: it counts as certain since no lesson
    // speaks against it, and its implied minimum of days is 0 because nothing has to be placed.
    CPlocha* pEmpty = w.owner->FindOrCreatePlocha(CFastObList());
    EXPECT_TRUE(pEmpty->m_bAllCertain);
    EXPECT_EQ(pEmpty->GetCalendarLevel(), 4);
    EXPECT_EQ(pEmpty->GetImpliedDaysLimit(CheckTypeMinDaysPerLessonWeek), 0);
    EXPECT_EQ(pEmpty->ToString(), "Plocha\r\n0 hodin\r\n");
    // Occupancy is still a period-level node, with 0 everywhere, and not null, so callers need no
    // special case for an area without lessons.
    CSInteger* pPos = pEmpty->GetAggregate(PAK_POS);
    ASSERT_NE(pPos, nullptr);
    EXPECT_EQ(pPos->GetSTyp(), STypH);
    EXPECT_EQ(pPos->GetMaxValue(), 0);
}

TEST_F(PlochaFixture, CertaintyCalendarLevelAndTexts) {
    // Taken before lesson 2 becomes uncertain. The own area goes on implying a minimum of 1 day
    // further down, whereas the area created after the change implies 0.
    CPlocha* pOwn = Own();
    w.owner->m_uncertain.Add(w.L(2));
    CPlocha* pArea = w.owner->FindOrCreatePlocha(w.Lessons({1, 2}));
    EXPECT_FALSE(pArea->m_bAllCertain);
    EXPECT_EQ(pArea->GetImpliedDaysLimit(CheckTypeMinDaysPerLessonWeek), 0);
    // Set after the area was created, yet the area reports 2, so the calendar level is worked out
    // when asked and not stored at creation.
    w.H(2)->m_nCalendarLevel = 2;
    EXPECT_EQ(pArea->GetCalendarLevel(), 2);
    EXPECT_EQ(pArea->ToString(), "Plocha\r\n2 hodin\r\nL101\r\nL102\r\n");
    EXPECT_EQ(pOwn->GetImpliedDaysLimit(CheckTypeMinDaysPerLessonWeek), 1);  // lessons, all certain, no mask
    // The answer for a check type that implies no day limit is -1; 0 would be a real limit.
    EXPECT_EQ(pOwn->GetImpliedDaysLimit(CheckTypeMaxSetsAtPeriod), -1);
}

// --- names and the developer tree ----------------------------------------------------------

TEST(PlochaNames, KeywordsAndNumbers) {
    struct Case {
        int nKind;
        const char* pName;
    };
    // A kind without a keyword, and also a number outside the range, is named "PV" plus the
    // number. Such names are for display only and do not lead back to a kind.
    const Case cases[] = {{PAK_POS, "POS"},
                          {PAK_BEFOREFIRSTPOS, "BEFOREFIRSTPOS"},
                          {PAK_CELKOVO_ZIAKOV, "CELKOVO_ZIAKOV"},
                          {PAK_POHLAVIE_A, "PV50"},
                          {PAK_POHLAVIE_B, "PV51"},
                          {PAK_BUILDINGCHANGES_NEEDEDTIME_CHECK1, "BUILDINGCHANGES_NEEDEDTIME_CHECK1"},
                          {PAK_IBAPOZICIE, "IBAPOZICIE"},
                          {PAK_VYBRATA, "VYBRATA"},
                          {PAK_POS_NA_KRIZIKOCH, "PV99"},
                          {-3, "PV-3"},
                          {120, "PV120"}};
    for (const Case& c : cases) {
        EXPECT_EQ(CPlocha::GetAggregateName(c.nKind), c.pName);
        // Numbered names are left out of the way back, which the "PV50" line below expects to give
        // -1. "POS" passes the test because its second letter differs.
        if (c.pName[0] != 'P' || c.pName[1] != 'V') {
            EXPECT_EQ(CPlocha::FindAggregateKind(c.pName), c.nKind);
        }
    }
    EXPECT_EQ(CPlocha::FindAggregateKind("PV50"), -1);
    // Moves a kind to its sibling at another level: the weekly kind becomes the term one, and the
    // daily one the yearly one.
    EXPECT_EQ(CPlocha::GetFamilyKind(PAK_TYZDEN_MAXNEUMIESTNENYCH, STypT), PAK_TERM_MAXNEUMIESTNENYCH);
    EXPECT_EQ(CPlocha::GetFamilyKind(PAK_DEN_SUMBOOL, STypY), PAK_ROK_SUMBOOL);
}

TEST_F(PlochaFixture, DeveloperTree) {
    CPlocha* pOwn = Own();
    pOwn->GetAggregate(PAK_TYZDEN_SUM);
    SDumpLinks root;
    pOwn->FillDebugInfo(root);
    EXPECT_EQ(root.m_strCaption, "Plocha: Owner (4)");
    // Four fixed branches come first, then the aggregates built so far. POS is listed although
    // only TYZDEN_SUM was requested, because building the weekly sum requests the occupancy too.
    EXPECT_EQ(root.m_childKeys,
              (std::vector<std::string>{"hodiny", "simplechecks", "nadplochy", "podplochy", "POS", "TYZDEN_SUM"}));
    struct Case {
        const char* pKey;
        bool bNode;
    };
    // An aggregate not built before, such as DEN_SUM, still yields a node when its key is opened.
    // Numbered and unknown names yield no child and no failure.
    const Case cases[] = {{"DEN_SUM", true}, {"PV50", false}, {"PV12", false}, {"NOSUCH", false}};
    for (const Case& c : cases) {
        SDumpLinks request;
        request.m_strKey = c.pKey;
        pOwn->FillDebugInfo(request);
        EXPECT_EQ(request.m_childObjects.GetCount(), c.bNode ? 1 : 0) << c.pKey;
    }
    SDumpLinks lessons;
    lessons.m_strKey = "hodiny";
    pOwn->FillDebugInfo(lessons);
    EXPECT_EQ(lessons.m_childObjects.GetCount(), 4);
    // The lessons branch lists the solver helpers, not the lesson records.
    EXPECT_EQ(lessons.m_childObjects.GetAt(0), w.H(0));
}

// --- areas around an area ----------------------------------------------------------------

TEST_F(PlochaFixture, SubjectsSubsetsAndSingleLessons) {
    CFastObList bySubject;
    Own()->SplitBySubject(bySubject);
    // One area per subject, in the order of the lessons, each keeping the order of its lessons.
    ASSERT_EQ(bySubject.GetCount(), 2);
    EXPECT_TRUE(static_cast<CPlocha*>(bySubject.GetAt(0))->m_Hodiny.IsEqualOrdered(w.Lessons({0, 2})));
    EXPECT_TRUE(static_cast<CPlocha*>(bySubject.GetAt(1))->m_Hodiny.IsEqualOrdered(w.Lessons({1, 3})));

    CPlocha* pOne = w.owner->FindOrCreatePlocha(w.Lessons({1}));
    CPlocha* pTwo = w.owner->FindOrCreatePlocha(w.Lessons({0, 2}));
    // True when one of the two areas is a single lesson that the other does not hold, whichever
    // side it is on. Against the own area {1} fails because it lies inside, and {0, 2} because
    // neither side is a single lesson.
    EXPECT_TRUE(pOne->IsSingleLessonOutside(pTwo));
    EXPECT_TRUE(pTwo->IsSingleLessonOutside(pOne));
    EXPECT_FALSE(pOne->IsSingleLessonOutside(Own()));
    EXPECT_FALSE(pTwo->IsSingleLessonOutside(Own()));
}

TEST_F(PlochaFixture, FilterByObjects) {
    CTestHelper classA(&w.alg), teacherX(&w.alg);
    CRokObject recClassA, recTeacherX;
    // The filter lists hold records while lessons are linked to helpers; m_pObject is what ties
    // the two together.
    classA.m_pObject = &recClassA;
    teacherX.m_pObject = &recTeacherX;
    w.H(0)->m_MembershipHelpers.Add(&classA);
    w.H(1)->m_MembershipHelpers.Add(&classA);
    w.H(1)->m_UcitelHelpers.Add(&teacherX);
    w.H(3)->m_UcitelHelpers.Add(&teacherX);
    CFastObList classes, teachers, subjects, none;
    classes.Add(&recClassA);
    teachers.Add(&recTeacherX);
    subjects.Add(w.subjects[1].get());
    struct Case {
        const CFastObList *p1, *p2, *p3;
        int nFilter;
        std::vector<int> kept;
    };
    // Filters combine by intersection: class A keeps {0, 1}, teacher X keeps {1, 3}, both together
    // {1}. A null list means no filter and keeps all four lessons, but an empty list keeps none.
    const Case cases[] = {{&classes, nullptr, nullptr, 0, {0, 1}},   {nullptr, &teachers, nullptr, 0, {1, 3}},
                          {&classes, &teachers, nullptr, 0, {1}},   {nullptr, nullptr, &subjects, 0, {1, 3}},
                          {nullptr, nullptr, &none, 0, {}},         {nullptr, nullptr, nullptr, 0, {0, 1, 2, 3}},
                          {nullptr, nullptr, nullptr, 256, {0, 2}}};
    // The numeric filter is left to the generator. Record ids are 100 to 103, so the even ones are
    // lessons 0 and 2.
    w.alg.m_classFilter = [&](int nFilter, CHodina* pHodina) { return nFilter == 256 && pHodina->m_nRecordId % 2 == 0; };
    for (const Case& c : cases) {
        CPlocha* pArea = Own()->FilterPlochaByObjects(c.p1, c.p2, c.p3, nullptr, c.nFilter);
        CFastObList expected;
        for (int i : c.kept) expected.Add(w.L(i));
        EXPECT_TRUE(pArea->m_Hodiny.IsEqualOrdered(expected)) << c.kept.size();
    }
}

TEST_F(PlochaFixture, SuperAreas) {
    // A class helper over lessons 0 and 1, linked to both lessons; the owner (a teacher) over all.
    CTestHelper classA(&w.alg);
    classA.m_Hodiny.Append(w.Lessons({0, 1}));
    w.H(0)->m_MembershipHelpers.Add(&classA);
    w.H(1)->m_MembershipHelpers.Add(&classA);
    CPlocha* pClass = classA.GetOwnPlocha();
    CPlocha* pClassPart = classA.FindOrCreatePlocha(w.Lessons({0}));

    CFastObList above;
    w.H(0)->GetOwnPlocha()->CollectNadplochy(above);
    // The lesson's own area, the class's own area, then the class's areas holding the lesson.
    EXPECT_TRUE(above.IsEqualOrdered(
        [&] { CFastObList l; l.Add(w.H(0)->GetOwnPlocha()); l.Add(pClass); l.Add(pClassPart); return l; }()));

    CPlocha* pTeacherPart = w.owner->FindOrCreatePlocha(w.Lessons({0, 1}));
    CFastObList aboveTeacher;
    pTeacherPart->CollectNadplochy(aboveTeacher);
    // Itself, then the areas above both lessons: the class's own area.
    ASSERT_EQ(aboveTeacher.GetCount(), 2);
    EXPECT_EQ(aboveTeacher.GetAt(0), pTeacherPart);
    EXPECT_EQ(aboveTeacher.GetAt(1), pClass);

    // Checks on the areas above imply day limits.
    CTestPodmienka podm(&w.alg);
    CSInteger body(STypW);
    body.BindPool(&pool);
    CCheck* pWeekDays = CreateNodeCheck(&podm, &body, 0);
    pWeekDays->m_nTyp = CheckTypeMaxDaysPerWeek;
    pWeekDays->m_nLimit = 2;
    pWeekDays->AddPlocha(pClass);
    // At most 2 days for the whole class also binds any part of it, so the 3 days of the week
    // shrink to 2.
    EXPECT_EQ(pTeacherPart->GetImpliedDaysLimit(CheckTypeMaxDaysPerWeek), 2);
    EXPECT_EQ(pTeacherPart->GetImpliedDaysLimit(CheckTypeMaxDaysPerTerm),
              4);                                                       // min(6 days of the term, 2 per week x 2 weeks)
    EXPECT_EQ(Own()->GetImpliedDaysLimit(CheckTypeMaxDaysPerWeek), 3);  // the class's check is not above all lessons
    CCheck* pAtLeast = CreateNodeCheck(&podm, &body, 0);
    pAtLeast->m_nTyp = CheckTypeMinDaysPerWeek;
    pAtLeast->m_nLimit = 2;
    pAtLeast->AddPlocha(pTeacherPart);
    // The weekly minimum of 2 set on this very area replaces the minimum of 1 that certain lessons
    // imply by themselves.
    EXPECT_EQ(pTeacherPart->GetImpliedDaysLimit(CheckTypeMinDaysPerLessonWeek), 2);
}

// --- checks of an area --------------------------------------------------------------------

TEST_F(PlochaFixture, FindCheckByTypeSkipsOptimizeChecks) {
    CTestPodmienka podm(&w.alg);
    CSInteger body(STypW);
    body.BindPool(&pool);
    CPlocha* pOwn = Own();
    // Puts a check on the area with only the fields the search looks at. The shared body serves
    // merely as a non-null node.
    auto add = [&](int nType, int nLimit, bool bOptimize, CPlocha* pArea) {
        CCheck* p = CreateNodeCheck(&podm, &body, 0);
        p->m_nTyp = nType;
        p->m_nLimit = nLimit;
        p->m_bOptimize = bOptimize;
        p->AddPlocha(pArea);
        return p;
    };
    CCheck* p3 = add(CheckTypeMaxCardsAtPosition, 3, false, pOwn);
    CCheck* p1 = add(CheckTypeMaxCardsAtPosition, 1, false, pOwn);
    add(CheckTypeMaxCardsAtPosition, 1, false, pOwn);
    add(CheckTypeMaxCardsAtPosition, 0, true, pOwn);
    add(CheckTypeMaxPeriodsPerDay, -5, false, pOwn);
    EXPECT_EQ(pOwn->FindCheckByType(CheckTypeMaxCardsAtPosition, -1), p1);  // the first of the smallest
    // The bound is strict: with 1 both checks of limit 1 drop out and the next larger limit, 3, is
    // returned. Repeated calls can thus walk up the limits.
    EXPECT_EQ(pOwn->FindCheckByType(CheckTypeMaxCardsAtPosition, 1), p3);
    EXPECT_EQ(pOwn->FindCheckByType(CheckTypeMaxPeriodsPerWeek, 1), nullptr);
    CPlocha* pOther = w.owner->FindOrCreatePlocha(w.Lessons({0}));
    CCheck* pOtherCheck = add(CheckTypeMaxCardsAtPosition, -2, false, pOther);
    CFastObList both;
    both.Add(pOwn);
    both.Add(pOther);
    // The search runs over both areas and takes the smallest limit found, here -2 on the other
    // area. The argument -1 therefore does not act as a lower bound here.
    EXPECT_EQ(FindCheckInPlochy(both, 4, -1), pOtherCheck);
    pOtherCheck->m_pBody = nullptr;  // only checks with a body count
    EXPECT_EQ(FindCheckInPlochy(both, 4, -1), p1);
    // The own area is taken once.
    add(CheckTypeMaxCardsAtPosition, 9, false, pOwn)->AddPlocha(pOther);
    // Only pOtherCheck is listed. The check added just above already has the own area, so the
    // further area does not take it in.
    EXPECT_EQ(pOther->m_SimpleChecks.GetCount(), 1);
}

TEST_F(PlochaFixture, CheckAfterTheMostUnplacedLessonsOfItsArea) {
    // Body = the node summed per week (its excess above 0 per day) minus the most unplaced per week.
    CTestPodmienka podm(&w.alg);
    CSInteger days(STypD);
    days.SetEkvivalencia(pool.GetLevelEkvivalencia(STypW)->CombineWith(pool.GetLevelEkvivalencia(STypD)));
    // Class 1 is week 1: each of the four lessons may leave 1 unplaced there, 4 in all, and none
    // in week 0.
    for (int i = 0; i < 4; ++i) w.H(i)->Leaf(PAK_TYZDEN_MAXNEUMIESTNENYCH)->SetClassValue(1, 1);
    days.SetValue(pool.GetPosition(0, 1, 0, 0), 3);
    days.SetValue(pool.GetPosition(0, 1, 2, 0), -2);  // below 0 counts as 0
    days.SetValue(pool.GetPosition(0, 0, 1, 0), 1);
    CCheck* pCheck = new CCheck(&podm);
    pCheck->WatchAfterUnplaced(&days, Own());
    // The output stays the watched day node, while the check is judged on the separate weekly body
    // built from it.
    EXPECT_EQ(pCheck->GetOutputNode(), &days);
    ASSERT_NE(pCheck->m_pBody, nullptr);
    EXPECT_EQ(pCheck->m_pBody->GetSTyp(), STypW);
    // Week 1 sums 3 + 0 = 3, less the 4 that may stay unplaced, giving -1. Adding the -2 as it is
    // would give 1 - 4 = -3. Week 0 has 1 and nothing to subtract.
    EXPECT_EQ(pCheck->m_pBody->GetValue(pool.GetPosition(0, 1, 0, 0)), 3 - 4);
    EXPECT_EQ(pCheck->m_pBody->GetValue(pool.GetPosition(0, 0, 0, 0)), 1);
    EXPECT_FALSE(pCheck->IsSatisfied());
}

TEST_F(PlochaFixture, PlacementAnswerOfTheAreasChecks) {
    CTestPodmienka podm(&w.alg);
    CPlocha* pOwn = Own();
    CCheck* pAtMostOne = CreateNodeCheck(&podm, pOwn->GetAggregate(PAK_POS), 1);
    pAtMostOne->m_nTyp = CheckTypeMaxCardsAtPosition;
    pAtMostOne->m_nLimit = 1;
    pAtMostOne->AddPlocha(pOwn);
    // Made uncertain before the registration below, which hands the area only to helpers of
    // lessons that are certainly in it. In the other order lesson 3 would be registered as well.
    w.owner->m_uncertain.Add(w.L(3));
    pAtMostOne->RegisterWithHelpers();
    EXPECT_TRUE(pOwn->m_PlacementChecks.Contains(pAtMostOne));
    EXPECT_TRUE(w.H(0)->m_PlacementPlochy.Contains(pOwn));
    EXPECT_FALSE(w.H(3)->m_PlacementPlochy.Contains(pOwn));  // not certainly the owner's

    const int p = pool.GetPosition(0, 1, 2, 1);
    w.Place(1, p, 1);
    // A card of lesson 0, two periods long. The calls below give week and day as bit masks, so 2
    // is week 1 and 4 is day 2, followed by the first period.
    CTestParameter card(&pool, 1);
    card.m_pHodina = w.L(0);
    card.m_nLengthMinusOne = 1;
    // The answer is non-zero when any covered period would go over the limit. Lesson 1 sits at
    // period 1, so starts at 0 and 1 both hit it, while start 2 covers periods 2 and 3 and misses
    // it.
    EXPECT_EQ(pOwn->MaxCheckResult(&card, 1, 2, 4, 1), 2);   // week 1, day 2, periods 1-2
    EXPECT_EQ(pOwn->MaxCheckResult(&card, 1, 2, 4, 2), 0);   // periods 2-3
    EXPECT_EQ(pOwn->MaxCheckResult(&card, 1, 2, 4, 0), 2);   // periods 0-1
    EXPECT_EQ(pOwn->MaxCheckResult(&card, 1, 1, 4, 1), 0);   // week 0
    // The tolerance raises what is allowed at this single position, so the placement that was
    // refused above now gives 0.
    pAtMostOne->SetTolerance(p, 1);
    EXPECT_EQ(pOwn->MaxCheckResult(&card, 1, 2, 4, 1), 0);   // relaxed checks do not object

    CCheck* pCustom = new CCheck(&podm);
    pCustom->m_nTyp = CheckTypeCustom;
    pCustom->AddPlocha(pOwn);
    pCustom->RegisterWithHelpers();
    // A custom check passes on its condition's own answer. The relaxed check gives 0, so the
    // larger value, 100003, comes out unchanged.
    podm.m_nPlacementAnswer = 100003;
    EXPECT_EQ(pOwn->MaxCheckResult(&card, 1, 2, 4, 1), 100003);
    // No placement check is registered on this area, so its answer is 0.
    EXPECT_EQ(w.owner->FindOrCreatePlocha(w.Lessons({2}))->MaxCheckResult(&card, 1, 1, 1, 0), 0);
}
