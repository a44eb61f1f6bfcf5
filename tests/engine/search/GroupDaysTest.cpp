// The group-day move ("groupdays", "groupdaysform=3"): a pending card whose groups are free only
// where its teacher teaches another class gets its place when the days of its own classes and of
// the class of the teacher's card there are laid again together; a day that cannot be laid again
// leaves every card where it stood. The same with the day laid as a cover of its groups' periods
// ("groupcover"), where a class's groups of two divisions meet. Checked by a plain count over the
// document.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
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
using pux_gen_test::SplitInto;
using pux_gen_test::TinyYear;

TEST(GroupDays, TheDaysOfTheCardsClassesAndOfItsTeachersOtherClassAreLaidAgainTogether) {
    // One day of two periods, every group's day full. Class 3A in groups A and B: A's card at the
    // first period (its teacher is off at the second), B's at the second, so the whole-class card
    // fits nowhere. Its teacher teaches class 4A at the second period. Laid again together, the
    // whole-class card takes the second period, B's card and the 4A card move to the first and
    // 4A's other card to the second. 3A's day alone cannot be laid again; with the whole-class
    // card's teacher off at the first period nothing can.
    // Both lays: the card with the fewest values first, and the cover of the groups' periods
    // ("groupcover").
    struct Case {
        const char* pszCase;
        bool bTeacherOffFirst;
        bool bLaid;
        const char* pszLay;
    } cases[] = {{"laid", false, true, ""},
                 {"the teacher off at the first period", true, false, ""},
                 {"laid as a cover", false, true, " groupcover=1"},
                 {"as a cover, the teacher off at the first period", true, false, " groupcover=1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszCase);
        SPendingWholeClassYear year(c.bTeacherOffFirst);
        TinyYear& y = year.y;
        CHodina *pW = year.pW, *pA = year.pA, *pB = year.pB, *pX = year.pX, *pY = year.pY;

        auto host = MakeQuietHost();
        CAlgoritmus alg(&y.rok, std::string("groupdays=1 groupdaysform=3 groupdayscount=1") + c.pszLay, false, nullptr,
                        false, host.get());
        const auto position = [&](const CHodina* pHodina, int nCard = 0) { return CardPosition(alg, pHodina, nCard); };
        year.PlaceAllButTheWholeClassCard(alg);
        PrepareThePass(alg, 7);
        CPriebeznyProblem* pPending = position(pW)->m_pPriebeznyProblem;
        ASSERT_NE(pPending, nullptr);

        // The day to lay again and the classes besides the card's own are drawn: a few draws.
        bool bLaid = false;
        for (int nTry = 0; nTry < 20 && !bLaid; ++nTry) {
            std::vector<CPriebeznyProblem*> pending{pPending};
            bLaid = alg.GroupDaysMove(pending, 100, 1000) > 0;
            if (bLaid) {
                EXPECT_TRUE(pending.empty());
            } else {
                ASSERT_EQ(pending.size(), 1u);
                EXPECT_EQ(pending[0], pPending);
                EXPECT_EQ(position(pW)->GetValue(), -1);
                EXPECT_EQ(position(pA)->GetValue(), 0) << "a day not laid leaves the cards where they stood";
                EXPECT_EQ(position(pB)->GetValue(), 1);
                EXPECT_EQ(position(pX)->GetValue(), 1);
                EXPECT_EQ(position(pY)->GetValue(), 0);
            }
        }
        EXPECT_EQ(bLaid, c.bLaid);
        if (c.bLaid) {
            EXPECT_EQ(position(pW)->GetValue(), 1);
            EXPECT_EQ(position(pA)->GetValue(), 0);
            EXPECT_EQ(position(pB)->GetValue(), 0);
            EXPECT_EQ(position(pX)->GetValue(), 0);
            EXPECT_EQ(position(pY)->GetValue(), 1);
        }
        ExpectPlacedCleanly(alg, y.rok, c.bLaid ? 8 : 7);
    }
}

TEST(GroupDays, TheCoverLaysTheDayOfAClassOfTwoDivisionsWhoseGroupsMeet) {
    // One day of two periods. Class 3A in groups A and B of one division and X and Y of another:
    // a student is in A or B and in X or Y, so A's card and X's never share a period, A's and B's
    // may. A stands at the first period, B at the second: X's card fits nowhere. The cover lays
    // A and B at one period and X at the other; each student of 3A has a lesson at each period.
    // A cover that took the class for one set of students would count three lessons for two
    // periods and call the day impossible. With X's and B's teachers off at the first period
    // nothing can be laid and every card stays where it stood.
    struct Case {
        const char* pszCase;
        bool bOff;
        bool bLaid;
    } cases[] = {{"laid", false, true}, {"X's and B's teachers off at the first period", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszCase);
        TinyYear y(1, 1, 1);
        const int nFirst = y.rok.GetFirstPeriod();
        ASSERT_TRUE(y.rok.SetPeriodCount(nFirst + 2));
        CTrieda* p3A = y.AddClass("3A");
        const std::vector<CSkupina*> ab = SplitInTwo(y, p3A);
        const std::vector<CSkupina*> xy = SplitInto(y, p3A, {"X", "Y"});
        ASSERT_NE(ab[0]->m_nDelenie, xy[0]->m_nDelenie);
        CUcitel* pTeacherA = y.AddTeacher("A teacher");
        CUcitel* pTeacherB = y.AddTeacher("B teacher");
        CUcitel* pTeacherX = y.AddTeacher("X teacher");
        CHodina* pA = y.AddLesson(y.s2, {pTeacherA}, {ab[0]}, 1);
        CHodina* pB = y.AddLesson(y.s2, {pTeacherB}, {ab[1]}, 1);
        CHodina* pX = y.AddLesson(y.s1, {pTeacherX}, {xy[0]}, 1);
        if (c.bOff) {
            pTeacherX->m_pVolno->AccessCellsAt(-1, -1, 0, nFirst, nullptr, CVolno::OpSet(0));
            pTeacherB->m_pVolno->AccessCellsAt(-1, -1, 0, nFirst, nullptr, CVolno::OpSet(0));
        }

        auto host = MakeQuietHost();
        CAlgoritmus alg(&y.rok, "groupdays=1 groupdaysform=3 groupdayscount=1 groupcover=1", false, nullptr, false,
                        host.get());
        const auto position = [&](const CHodina* pHodina, int nCard = 0) { return CardPosition(alg, pHodina, nCard); };
        PlaceTinyYearsOwnCards(alg, y.rok);
        position(pA)->SetValue(0);
        position(pB)->SetValue(1);
        PrepareThePass(alg, 3);
        CPriebeznyProblem* pPending = position(pX)->m_pPriebeznyProblem;
        ASSERT_NE(pPending, nullptr);

        std::vector<CPriebeznyProblem*> pending{pPending};
        const bool bLaid = alg.GroupDaysMove(pending, 100, 1000) > 0;
        EXPECT_EQ(bLaid, c.bLaid);
        if (c.bLaid) {
            EXPECT_TRUE(pending.empty());
            EXPECT_EQ(position(pA)->GetValue(), position(pB)->GetValue());
            EXPECT_NE(position(pX)->GetValue(), -1);
            EXPECT_NE(position(pX)->GetValue(), position(pA)->GetValue());
        } else {
            ASSERT_EQ(pending.size(), 1u);
            EXPECT_EQ(position(pX)->GetValue(), -1);
            EXPECT_EQ(position(pA)->GetValue(), 0) << "a day not laid leaves the cards where they stood";
            EXPECT_EQ(position(pB)->GetValue(), 1);
        }
        ExpectPlacedCleanly(alg, y.rok, c.bLaid ? 6 : 5);
    }
}

TEST(GroupDays, LateMovesWaitUntilTheTimeLeftIsShorterThanThePassHasRun) {
    // "groupdays=1": due once the run has run a second. With "groupdayslate=1" besides, a pass
    // that has run 30 s is due only with less than 30 s left (a new pass would not end in time).
    struct Case {
        const char* pszCase;
        const char* pszKeys;
        int nLeftS;
        bool bDue;
    } cases[] = {{"plain, much time left", "groupdays=1", 90, true},
                 {"late, much time left", "groupdays=1 groupdayslate=1", 90, false},
                 {"late, less left than the pass has run", "groupdays=1 groupdayslate=1", 20, true},
                 {"late, the deadline passed", "groupdays=1 groupdayslate=1", -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszCase);
        TinyYear y(1, 1, 1);
        auto host = MakeQuietHost();
        CAlgoritmus alg(&y.rok, c.pszKeys, false, nullptr, false, host.get());
        CreatePlacementUnits(alg, alg.m_lstParametre);
        const std::int64_t nNow =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
        alg.m_nPassesStartUs = nNow - 40000000;
        alg.m_nLoopStartUs = nNow - 30000000;
        EXPECT_EQ(alg.GroupDaysDue(nNow + static_cast<std::int64_t>(c.nLeftS) * 1000000), c.bDue);
    }
}

}  // namespace
