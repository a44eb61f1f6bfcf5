// Ejection chains in the repair at a pass's end ("ejectdepth"): a card taken off by a repair step
// and placed again through a chain of other cards moved in turn, or the timetable as it stood when
// the chain cannot be closed. Checked by a plain count over the document.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "PassEndYear.h"

namespace {

using pux_gen_test::CardPosition;
using pux_gen_test::ExpectPlacedCleanly;
using pux_gen_test::MakeQuietHost;
using pux_gen_test::PlaceTinyYearsOwnCards;
using pux_gen_test::PrepareThePass;
using pux_gen_test::SPendingWholeClassYear;
using pux_gen_test::TinyYear;

TEST(Eject, AChainOfCardsMovedInTurnPlacesTheCardOrTheTimetableStaysAsItStood) {
    // One day of two periods, every group's day full (the year of the pass-end moves' tests), with
    // 3A's whole-class card W at the first period and group A's card off: A's teacher is off at the
    // second period, so A fits only at the first, where W stands. The chain puts A there and W in
    // its turn at the second period, which takes group B's card and W's teacher's 4A card X off;
    // B goes to the first period, and X to the first in place of 4A's other card Y, which goes to
    // the second. One level is too few (W itself has no free place), and with one card a level W's
    // only value (two cards in its way) is out of reach, as is the chain with a single value in
    // all: the timetable stays as it stood. A placement gets one try, so that only the chain moves
    // cards (with more its own search lays this small day).
    struct Case {
        const char* pszCase;
        const char* pszKeys;
        bool bPlaced;
    } cases[] = {{"three levels", "ejectdepth=3", true},
                 {"one level", "ejectdepth=1", false},
                 {"one card a level", "ejectdepth=3 ejectwide=1", false},
                 {"too few values in all", "ejectdepth=3 ejectcalls=1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszCase);
        SPendingWholeClassYear year;
        TinyYear& y = year.y;
        CHodina *pW = year.pW, *pA = year.pA, *pB = year.pB, *pX = year.pX, *pY = year.pY;

        auto host = MakeQuietHost();
        CAlgoritmus alg(&y.rok, c.pszKeys, false, nullptr, false, host.get());
        const auto position = [&](const CHodina* pHodina) { return CardPosition(alg, pHodina); };
        PlaceTinyYearsOwnCards(alg, y.rok);
        position(pW)->SetValue(0);
        position(pB)->SetValue(1);
        position(pX)->SetValue(1);
        position(pY)->SetValue(0);
        PrepareThePass(alg, 7, true);
        CPriebeznyProblem* pOff = position(pA)->m_pPriebeznyProblem;
        ASSERT_NE(pOff, nullptr);

        EXPECT_EQ(alg.EjectChain(pOff, 1, 0), c.bPlaced);
        EXPECT_EQ(alg.m_nEjectTried, 1);
        EXPECT_EQ(alg.m_nEjectMade, c.bPlaced ? 1 : 0);
        const std::vector<int> expected =
            c.bPlaced ? std::vector<int>{0, 1, 0, 0, 1} : std::vector<int>{-1, 0, 1, 1, 0};
        const std::vector<int> values{position(pA)->GetValue(), position(pW)->GetValue(), position(pB)->GetValue(),
                                      position(pX)->GetValue(), position(pY)->GetValue()};
        EXPECT_EQ(values, expected) << "A, W, B, X, Y";
        ExpectPlacedCleanly(alg, y.rok, c.bPlaced ? 8 : 7);
    }
}

}  // namespace

TEST(Eject, TheChainsAreOnByTheRuleOnlyWhereTheWeeksAreFullOfCardsOfSeveralGroups) {
    // The small year's cards hold one group each: the rule leaves the chains off; the key sets them.
    for (const auto& [pszKeys, nDepth] :
         {std::pair{"", 0}, std::pair{"ejectdepth=3", 3}, std::pair{"ejectdepth=0", 0}}) {
        SCOPED_TRACE(pszKeys);
        SPendingWholeClassYear year;
        auto host = MakeQuietHost();
        CAlgoritmus alg(&year.y.rok, pszKeys, false, nullptr, false, host.get());
        EXPECT_EQ(alg.EjectDepth(), nDepth);
    }
}
