// Ruin and recreate at a pass's end ("recreate"): a region of the timetable taken off and placed
// again by the placement loop's own steps. A pending card that fits only where its class's and
// its teacher's other class's cards move gets its place; a card that fits nowhere leaves the best
// state, every card where it stood. The regions of the three forms. The repair's freed days of a
// pending card, kept only when fewer cards are pending. Checked by a plain count over the document.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "PassEndYear.h"

namespace {

using pux_gen_test::CardPosition;
using pux_gen_test::ExpectPlacedCleanly;
using pux_gen_test::MakeQuietHost;
using pux_gen_test::PlaceTinyYearsOwnCards;
using pux_gen_test::PrepareThePass;
using pux_gen_test::SPendingWholeClassYear;
using pux_gen_test::SplitInTwo;
using pux_gen_test::TinyYear;

std::int64_t NowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

TEST(Recreate, ARegionAroundThePendingCardIsPlacedAgainOrTheStateStaysAsItStood) {
    // One day of two periods, every group's day full. Class 3A in groups A and B: A's card at the
    // first period (its teacher is off at the second), B's at the second, so the whole-class card
    // fits nowhere. Its teacher teaches class 4A at the second period, and 4A's other card stands
    // at the first. Placed again, the whole-class card takes the second period, B's card and the
    // 4A card of its teacher the first, 4A's other card the second. With the whole-class card's
    // teacher off at the first period it fits nowhere: the moves keep the state they started from.
    struct Case {
        const char* pszCase;
        const char* pszForm;
        bool bTeacherOffFirst;
    } cases[] = {{"the year and the teacher's cards", " recreateform=0 recreatefreeze=0", false},
                 {"every pending card's classes and teachers", " recreateform=1 recreatefreeze=0", false},
                 {"a share of every card (nothing held)", " recreateshare=1000", false},
                 {"the teacher off at the first period", " recreateform=0 recreatefreeze=0", true},
                 {"a share at random, the teacher off at the first period", " recreateshare=500", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszCase);
        SPendingWholeClassYear year(c.bTeacherOffFirst);
        TinyYear& y = year.y;
        CHodina *pW = year.pW, *pA = year.pA, *pB = year.pB, *pX = year.pX, *pY = year.pY;

        auto host = MakeQuietHost();
        CAlgoritmus alg(&y.rok, std::string("recreate=1 recreatedays=1 recreatetries=2000") + c.pszForm, false, nullptr,
                        false, host.get());
        const auto position = [&](const CHodina* pHodina, int nCard = 0) { return CardPosition(alg, pHodina, nCard); };
        year.PlaceAllButTheWholeClassCard(alg);
        PrepareThePass(alg, 7, true);
        CPriebeznyProblem* pPending = position(pW)->m_pPriebeznyProblem;
        ASSERT_NE(pPending, nullptr);

        // Moves until none is pending or a fifth of a second has passed.
        const std::size_t nLeft = alg.RecreateMoves(NowUs() + 200000);
        EXPECT_GT(alg.m_nRecreateMoves, 0);
        EXPECT_GT(alg.m_nRecreateTaken, 0) << "every move takes a region off";
        if (!c.bTeacherOffFirst) {
            EXPECT_EQ(nLeft, 0u);
            EXPECT_EQ(pPending->m_bMrtvy, 0);
            EXPECT_EQ(position(pW)->GetValue(), 1);
            EXPECT_EQ(position(pA)->GetValue(), 0);
            EXPECT_EQ(position(pB)->GetValue(), 0);
            EXPECT_EQ(position(pX)->GetValue(), 0);
            EXPECT_EQ(position(pY)->GetValue(), 1);
        } else {
            EXPECT_EQ(nLeft, 1u);
            EXPECT_EQ(pPending->m_bMrtvy, 1) << "the card left out is given up";
            EXPECT_EQ(position(pW)->GetValue(), -1);
            // The best state is the one the moves started from: no move left fewer cards out.
            EXPECT_EQ(position(pA)->GetValue(), 0);
            EXPECT_EQ(position(pB)->GetValue(), 1);
            EXPECT_EQ(position(pX)->GetValue(), 1);
            EXPECT_EQ(position(pY)->GetValue(), 0);
        }
        ExpectPlacedCleanly(alg, y.rok, c.bTeacherOffFirst ? 7 : 8);
    }
}

TEST(Recreate, AFrozenMoveMovesOnlyItsRegionAndReleasesTheRestAfterwards) {
    // The year of the first test. The region of form 0 on its one day: 3A's cards and the
    // whole-class teacher's 4A card. 4A's other card stands in the way at the first period: without
    // the freeze the loop's kick-out step moves it and every card stands; with "recreatefreeze=1"
    // it and 1A's and 2A's cards stay where they stood, the move leaves one card out, and the
    // cards it held are free again after the move.
    for (const bool bFreeze : {false, true}) {
        SCOPED_TRACE(bFreeze ? "frozen" : "not frozen");
        SPendingWholeClassYear year;
        TinyYear& y = year.y;
        CHodina *pW = year.pW, *pY = year.pY;

        auto host = MakeQuietHost();
        CAlgoritmus alg(&y.rok,
                        std::string("recreate=1 recreateform=0 recreatedays=1 recreatetries=2000 recreatefreeze=") +
                            (bFreeze ? "1" : "0"),
                        false, nullptr, false, host.get());
        const auto position = [&](const CHodina* pHodina, int nCard = 0) { return CardPosition(alg, pHodina, nCard); };
        year.PlaceAllButTheWholeClassCard(alg);
        const auto* p1A = static_cast<CHodina*>(y.rok.m_lstHodiny.GetAt(0));
        const auto* p2A = static_cast<CHodina*>(y.rok.m_lstHodiny.GetAt(1));
        const std::vector<CParameterKartaPozicia*> outside{
            position(pY), alg.GetHelperAs<CKartaHelper>(p1A->m_lstKarty.GetAt(0))->m_pPozicia,
            alg.GetHelperAs<CKartaHelper>(p1A->m_lstKarty.GetAt(1))->m_pPozicia,
            alg.GetHelperAs<CKartaHelper>(p2A->m_lstKarty.GetAt(0))->m_pPozicia};
        std::vector<int> before;
        for (CParameterKartaPozicia* p : outside) before.push_back(p->GetValue());
        PrepareThePass(alg, 7, true);
        CPriebeznyProblem* pPending = position(pW)->m_pPriebeznyProblem;
        ASSERT_NE(pPending, nullptr);

        const std::size_t nLeft = alg.RecreateMove({pPending}, 2000, NowUs() + 200000);
        EXPECT_EQ(alg.m_nRecreateTaken, 3);
        if (bFreeze) {
            EXPECT_EQ(nLeft, 1u) << "the whole-class card or its teacher's 4A card is left out";
            for (std::size_t i = 0; i < outside.size(); ++i) {
                EXPECT_EQ(outside[i]->GetValue(), before[i]) << "a card outside the region stays where it stood";
                EXPECT_FALSE(outside[i]->IsLocked()) << "and is free again after the move";
            }
            ExpectPlacedCleanly(alg, y.rok, 7);
        } else {
            EXPECT_EQ(nLeft, 0u);
            EXPECT_EQ(position(pW)->GetValue(), 1);
            EXPECT_EQ(position(pY)->GetValue(), 1) << "the loop's kick-out step moved 4A's other card";
            ExpectPlacedCleanly(alg, y.rok, 8);
        }
    }
}

TEST(Recreate, TheFreedDaysOfAPendingCardAreKeptOnlyWhenFewerCardsArePending) {
    // The year of the first test, one day. The freed days take off 3A's cards and the whole-class
    // teacher's 4A card (X) and hold the rest. With 4A's other card (Y) pending too, the whole-class
    // card takes the second period, B's card and X the first, and Y the second: every card stands.
    // With Y standing at the first period it is held there, X has nowhere to go, and the step leaves
    // everything where it stood, the held cards free again.
    for (const bool bYPending : {true, false}) {
        SCOPED_TRACE(bYPending ? "4A's other card pending" : "4A's other card standing");
        SPendingWholeClassYear year;
        TinyYear& y = year.y;
        CHodina *pW = year.pW, *pA = year.pA, *pB = year.pB, *pX = year.pX, *pY = year.pY;

        auto host = MakeQuietHost();
        CAlgoritmus alg(&y.rok, "freedays=1 freetries=2000", false, nullptr, false, host.get());
        const auto position = [&](const CHodina* pHodina, int nCard = 0) { return CardPosition(alg, pHodina, nCard); };
        year.PlaceAllButTheWholeClassCard(alg);
        if (bYPending) position(pY)->SetValue(-1);
        PrepareThePass(alg, 7, true);
        CPriebeznyProblem* pPending = position(pW)->m_pPriebeznyProblem;
        ASSERT_NE(pPending, nullptr);

        const bool bKept = alg.TryFreedDaysForUnit(pPending, 1, 2000, NowUs() + 200000);
        EXPECT_EQ(alg.m_nFreedTried, 1);
        EXPECT_EQ(bKept, bYPending);
        EXPECT_EQ(alg.m_nFreedKept, bYPending ? 1 : 0);
        for (CObject* p : alg.m_lstSearchOrder) {
            auto* pUnit = static_cast<CPriebeznyProblem*>(p);
            EXPECT_FALSE(pUnit->m_pParameter->IsLocked()) << "no card stays held after the step";
            EXPECT_EQ(pUnit->m_bMrtvy, pUnit->m_pParameter->GetValue() < 0 ? 1 : 0);
        }
        if (bYPending) {
            EXPECT_EQ(position(pW)->GetValue(), 1);
            EXPECT_EQ(position(pA)->GetValue(), 0);
            EXPECT_EQ(position(pB)->GetValue(), 0);
            EXPECT_EQ(position(pX)->GetValue(), 0);
            EXPECT_EQ(position(pY)->GetValue(), 1);
            ExpectPlacedCleanly(alg, y.rok, 8);
        } else {
            EXPECT_EQ(position(pW)->GetValue(), -1);
            EXPECT_EQ(position(pA)->GetValue(), 0);
            EXPECT_EQ(position(pB)->GetValue(), 1);
            EXPECT_EQ(position(pX)->GetValue(), 1);
            EXPECT_EQ(position(pY)->GetValue(), 0);
            ExpectPlacedCleanly(alg, y.rok, 7);
        }
    }
}

TEST(Recreate, TheRegionsOfTheThreeForms) {
    // Two days of two periods. 3A's whole-class card pending; A's and B's cards (3A's groups) and
    // the whole-class teacher's 4A card on day 1; a card of 4A with another teacher on day 1 and
    // one of 5A (nobody's) on day 1 too; the same again on day 2. Form 0 on one day takes 3A's
    // cards and the teacher's 4A card of that day (two days: both days'); form 1 the same (one
    // pending card); form 2 with a share of every card ("recreateshare=1000") every placed card.
    struct Case {
        const char* pszCase;
        const char* pszKeys;
        std::size_t nRegion;
    } cases[] = {{"form 0, one day", "recreateform=0 recreatedays=1", 3},
                 {"form 0, two days", "recreateform=0 recreatedays=2", 6},
                 {"form 1, one day", "recreateform=1 recreatedays=1", 3},
                 {"form 2, every card", "recreateform=2 recreateshare=1000", 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszCase);
        TinyYear y(1, 1, 2);
        const int nFirst = y.rok.GetFirstPeriod();
        ASSERT_TRUE(y.rok.SetPeriodCount(nFirst + 2));
        CTrieda* p3A = y.AddClass("3A");
        CTrieda* p4A = y.AddClass("4A");
        CTrieda* p5A = y.AddClass("5A");
        const std::vector<CSkupina*> groups = SplitInTwo(y, p3A);
        CUcitel* pWhole = y.AddTeacher("Whole");
        CUcitel* pTeacherA = y.AddTeacher("A teacher");
        CUcitel* pTeacherB = y.AddTeacher("B teacher");
        CUcitel* pTeacherY = y.AddTeacher("Y teacher");
        CUcitel* pTeacherZ = y.AddTeacher("Z teacher");
        CHodina* pW = y.AddLesson(y.s1, {pWhole}, {p3A->GetEntireSkupina()}, 1);
        CHodina* pA = y.AddLesson(y.s2, {pTeacherA}, {groups[0]}, 2);
        CHodina* pB = y.AddLesson(y.s2, {pTeacherB}, {groups[1]}, 2);
        CHodina* pX = y.AddLesson(y.s1, {pWhole}, {p4A->GetEntireSkupina()}, 2);
        CHodina* pY = y.AddLesson(y.s2, {pTeacherY}, {p4A->GetEntireSkupina()}, 2);
        CHodina* pZ = y.AddLesson(y.s2, {pTeacherZ}, {p5A->GetEntireSkupina()}, 2);

        auto host = MakeQuietHost();
        CAlgoritmus alg(&y.rok, c.pszKeys, false, nullptr, false, host.get());
        const auto position = [&](CHodina* pHodina, int nCard) {
            return alg.GetHelperAs<CKartaHelper>(pHodina->m_lstKarty.GetAt(nCard))->m_pPozicia;
        };
        PlaceTinyYearsOwnCards(alg, y.rok);
        // Card d of each lesson on day d; the values of a day are its periods in order.
        std::set<CParameterKartaPozicia*> regionOfDay[2];
        for (int d = 0; d < 2; ++d) {
            const auto at = [&](CHodina* pHodina, int nPeriod) {
                CParameterKartaPozicia* pPozicia = position(pHodina, d);
                for (int v = 0; v < pPozicia->GetValueCount(); ++v) {
                    int nWeekKey = 0, nDayKey = 0, nPeriodAt = 0;
                    if (pPozicia->Decode(v, nWeekKey, nDayKey, nPeriodAt) && nDayKey == (1 << d) &&
                        nPeriodAt == nFirst + nPeriod) {
                        pPozicia->SetValue(v);
                        return pPozicia;
                    }
                }
                ADD_FAILURE() << "no value at day " << d << " period " << nPeriod;
                return pPozicia;
            };
            regionOfDay[d].insert(at(pA, 0));
            regionOfDay[d].insert(at(pB, 1));
            regionOfDay[d].insert(at(pX, 1));
            at(pY, 0);
            at(pZ, 0);
        }
        PrepareThePass(alg, 5, true);
        CPriebeznyProblem* pPending = position(pW, 0)->m_pPriebeznyProblem;
        ASSERT_NE(pPending, nullptr);
        std::vector<CPriebeznyProblem*> region;
        alg.RecreateRegion({pPending}, region);
        EXPECT_EQ(region.size(), c.nRegion);
        if (c.nRegion == 3 || c.nRegion == 6) {
            std::set<CParameterKartaPozicia*> got;
            for (CPriebeznyProblem* pUnit : region) got.insert(static_cast<CParameterKartaPozicia*>(pUnit->m_pParameter));
            if (c.nRegion == 3)
                EXPECT_TRUE(got == regionOfDay[0] || got == regionOfDay[1]) << "one day's cards of 3A and of its teacher";
            else
                for (int d = 0; d < 2; ++d)
                    for (CParameterKartaPozicia* p : regionOfDay[d]) EXPECT_TRUE(got.count(p));
        }
    }
}

TEST(Recreate, DueOnlyWithTheKeyOnceTheRunHasRunItsSecondsAndBeforeTheDeadline) {
    struct Case {
        const char* pszCase;
        const char* pszKeys;
        int nRunS;
        int nLeftS;
        bool bDue;
    } cases[] = {{"off", "", 30, 90, false},
                 {"on, after its seconds", "recreate=20", 30, 90, true},
                 {"on, before its seconds", "recreate=40", 30, 90, false},
                 {"on, the deadline passed", "recreate=1", 30, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszCase);
        TinyYear y(1, 1, 1);
        auto host = MakeQuietHost();
        CAlgoritmus alg(&y.rok, c.pszKeys, false, nullptr, false, host.get());
        CreatePlacementUnits(alg, alg.m_lstParametre);
        const std::int64_t nNow = NowUs();
        alg.m_nPassesStartUs = nNow - static_cast<std::int64_t>(c.nRunS) * 1000000;
        EXPECT_EQ(alg.RecreateDue(nNow + static_cast<std::int64_t>(c.nLeftS) * 1000000), c.bDue);
    }
}

}  // namespace
