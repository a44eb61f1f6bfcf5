// The repair's lane move ("lanewide"): where every exchange of two periods' lanes that would place
// a pending card breaks a check elsewhere, the exchange is made anyway, the few cards in the way
// taken off and placed again; kept only when they all stand, else the timetable stays as it stood.
// Checked by a plain count over the document.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "PassEndYear.h"

namespace {

using pux_gen_test::CardPosition;
using pux_gen_test::ExpectPlacedCleanly;
using pux_gen_test::MakeQuietHost;
using pux_gen_test::PrepareThePass;
using pux_gen_test::SplitInTwo;
using pux_gen_test::TinyYear;

/// The most cards of one teacher on one day, counted over the cards' places.
int MostCardsADay(CAlgoritmus& alg, const std::vector<const CHodina*>& lessons) {
    int nMost = 0;
    for (int nDay = 0; nDay < 2; ++nDay) {
        int n = 0;
        for (const CHodina* pHodina : lessons) {
            const CKartaHelper* pCard = alg.GetHelperAs<CKartaHelper>(pHodina->m_lstKarty.GetHead());
            if (pCard->m_pPozicia->GetValue() >= 0 && (pCard->GetDayKey() & (1 << nDay))) ++n;
        }
        nMost = std::max(nMost, n);
    }
    return nMost;
}

TEST(LaneMove, AnExchangeThatBreaksATeachersDayIsMadeWithTheCardsInTheWayPlacedAgain) {
    // Two days of two periods. Class 3A, in groups A and B, is taught at the first period of each
    // day only: A's card at day 1, B's at day 2, so 3A's whole-class card W has no place. Either
    // exchange of the two days' first periods frees one, but A's teacher and B's teacher teach one
    // period a day at most, and each has a card of another class (X of 5A, Y of 6A) at the second
    // period of the day the exchange brings A's or B's card to. So no exchange is clean. The lane
    // move makes one anyway; the card that then breaks its teacher's day (one card in the way) is
    // placed again, its placement moving that teacher's other card to the other day. Where 5A
    // and 6A are taught at that one period only, nothing can move so and the timetable stays as it
    // stood; with the lane move off nothing is tried.
    struct Case {
        const char* pszCase;
        const char* pszKeys;
        bool bPinned;  ///< 5A and 6A off but at X's and Y's periods
        bool bMade;
    } cases[] = {{"made", "exchange=2 ejectdepth=0 lanewide=2", false, true},
                 {"X and Y cannot move", "exchange=2 ejectdepth=0 lanewide=2", true, false},
                 {"off", "exchange=2 ejectdepth=0", false, false},
                 {"one card in the way", "exchange=2 ejectdepth=0 lanewide=1", false, true},
                 {"teachers' cards only in the way", "exchange=2 ejectdepth=0 lanewide=2 laneform=1", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszCase);
        TinyYear y(1, 1, 2);
        const int nFirst = y.rok.GetFirstPeriod();
        ASSERT_TRUE(y.rok.SetPeriodCount(nFirst + 2));
        CTrieda* p3A = y.AddClass("3A");
        CTrieda* p5A = y.AddClass("5A");
        CTrieda* p6A = y.AddClass("6A");
        const std::vector<CSkupina*> groups = SplitInTwo(y, p3A);
        CUcitel* pTeacherA = y.AddTeacher("A teacher");
        CUcitel* pTeacherB = y.AddTeacher("B teacher");
        for (CUcitel* pTeacher : {pTeacherA, pTeacherB}) {
            pTeacher->m_bPeriodsPerDay = 1;
            pTeacher->m_nMinPeriodsPerDay = 0;
            pTeacher->m_nMaxPeriodsPerDay = 1;
        }
        CHodina* pW = y.AddLesson(y.s1, {y.AddTeacher("Whole")}, {p3A->GetEntireSkupina()}, 1);
        CHodina* pA = y.AddLesson(y.s2, {pTeacherA}, {groups[0]}, 1);
        CHodina* pB = y.AddLesson(y.s2, {pTeacherB}, {groups[1]}, 1);
        CHodina* pX = y.AddLesson(y.s2, {pTeacherA}, {p5A->GetEntireSkupina()}, 1);
        CHodina* pY = y.AddLesson(y.s2, {pTeacherB}, {p6A->GetEntireSkupina()}, 1);
        for (int nDay = 0; nDay < 2; ++nDay) {
            p3A->m_pVolno->AccessCellsAt(-1, -1, nDay, nFirst + 1, nullptr, CVolno::OpSet(0));
            if (!c.bPinned) continue;
            // 5A is taught only at day 2's second period, 6A only at day 1's.
            p5A->m_pVolno->AccessCellsAt(-1, -1, nDay, nFirst, nullptr, CVolno::OpSet(0));
            p6A->m_pVolno->AccessCellsAt(-1, -1, nDay, nFirst, nullptr, CVolno::OpSet(0));
            p5A->m_pVolno->AccessCellsAt(-1, -1, 0, nFirst + 1, nullptr, CVolno::OpSet(0));
            p6A->m_pVolno->AccessCellsAt(-1, -1, 1, nFirst + 1, nullptr, CVolno::OpSet(0));
        }

        auto host = MakeQuietHost();
        CAlgoritmus alg(&y.rok, c.pszKeys, false, nullptr, false, host.get());
        const auto valueAt = [&](const CHodina* pHodina, int nDay, int nPeriod) {
            CParameterKartaPozicia* pPosition = CardPosition(alg, pHodina);
            for (int v = 0; v < pPosition->GetValueCount(); ++v) {
                int nWeekKey = 0, nDayKey = 0, nAt = -1;
                if (pPosition->Decode(v, nWeekKey, nDayKey, nAt) && nDayKey == (1 << nDay) && nAt == nFirst + nPeriod)
                    return v;
            }
            ADD_FAILURE() << "no value at day " << nDay << " period " << nPeriod;
            return -1;
        };
        const auto place = [&](const CHodina* pHodina, int nDay, int nPeriod, int nCard = 0) {
            CardPosition(alg, pHodina, nCard)->SetValue(valueAt(pHodina, nDay, nPeriod));
        };
        // The tiny year's own cards: 1A at the first period of each day, 2A at day 1's.
        const auto lesson = [&](int n) { return static_cast<const CHodina*>(y.rok.m_lstHodiny.GetAt(n)); };
        place(lesson(0), 0, 0, 0);
        place(lesson(0), 1, 0, 1);
        place(lesson(1), 0, 0);
        place(pA, 0, 0);
        place(pB, 1, 0);
        place(pX, 1, 1);
        place(pY, 0, 1);
        PrepareThePass(alg, 7, true);
        CPriebeznyProblem* pPending = CardPosition(alg, pW)->m_pPriebeznyProblem;
        ASSERT_NE(pPending, nullptr);
        const std::vector<const CHodina*> lessons{pW, pA, pB, pX, pY};
        std::vector<int> before;
        for (const CHodina* pHodina : lessons) before.push_back(CardPosition(alg, pHodina)->GetValue());

        ASSERT_FALSE(alg.TryExchangeForUnit(pPending, true)) << "no exchange is clean";
        const int nWide = alg.LaneWide();
        EXPECT_EQ(alg.TryLaneMoveForUnit(pPending, static_cast<std::size_t>(nWide), 4, 20, 0), c.bMade);
        EXPECT_EQ(alg.m_nLaneMade, c.bMade ? 1 : 0);
        if (c.bMade) {
            EXPECT_EQ(CardPosition(alg, pW)->GetValue() >= 0, true);
            EXPECT_EQ(CardPosition(alg, pA)->GetValue(), CardPosition(alg, pB)->GetValue()) << "A and B share a period";
            EXPECT_EQ(MostCardsADay(alg, {pA, pX}), 1) << "A's teacher one period a day";
            EXPECT_EQ(MostCardsADay(alg, {pB, pY}), 1) << "B's teacher one period a day";
        } else {
            std::vector<int> after;
            for (const CHodina* pHodina : lessons) after.push_back(CardPosition(alg, pHodina)->GetValue());
            EXPECT_EQ(after, before) << "W, A, B, X, Y where they stood";
        }
        ExpectPlacedCleanly(alg, y.rok, c.bMade ? 8 : 7);
    }
}

TEST(LaneMove, IsOffUnlessAskedForWhereTheExchangeIsOn) {
    for (const auto& [pszKeys, nWide] : {std::pair{"", 0}, std::pair{"ejectdepth=3 exchange=2", 0},
                                         std::pair{"lanewide=2", 0}, std::pair{"exchange=2 lanewide=2", 2}}) {
        SCOPED_TRACE(pszKeys);
        TinyYear y;
        auto host = MakeQuietHost();
        CAlgoritmus alg(&y.rok, pszKeys, false, nullptr, false, host.get());
        EXPECT_EQ(alg.LaneWide(), nWide);
    }
}

}  // namespace
