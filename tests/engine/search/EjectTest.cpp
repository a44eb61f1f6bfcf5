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

TEST(Eject, AValueClosedByTheCardsOfTheSameGroupsOrTeachersIsOneTheScanWouldPassOver) {
    // W and Y at the first period, B and X at the second, A off. X (4A's whole class, the teacher
    // Whole) has W (its teacher) and Y (its class) in its way at the first period and nothing at the
    // second: with one unit a level, or with Y to avoid, the first period is closed unset; with two
    // it is open. Whatever the case, a value closed beforehand is never one the full scan of the
    // values keeps, for every card taken off in turn.
    SPendingWholeClassYear year;
    auto host = MakeQuietHost();
    CAlgoritmus alg(&year.y.rok, "ejectdepth=3", false, nullptr, false, host.get());
    const auto position = [&](const CHodina* pHodina) { return CardPosition(alg, pHodina); };
    PlaceTinyYearsOwnCards(alg, year.y.rok);
    position(year.pW)->SetValue(0);
    position(year.pB)->SetValue(1);
    position(year.pX)->SetValue(1);
    position(year.pY)->SetValue(0);
    PrepareThePass(alg, 7, true);
    CPriebeznyProblem* pX = position(year.pX)->m_pPriebeznyProblem;
    CPriebeznyProblem* pY = position(year.pY)->m_pPriebeznyProblem;
    ASSERT_NE(pX, nullptr);
    ASSERT_NE(pY, nullptr);
    alg.TakeOffUnit(pX);
    EXPECT_EQ(alg.EjectClosedValues(pX, {}, 1), (std::vector<char>{1, 0}));
    EXPECT_EQ(alg.EjectClosedValues(pX, {}, 2), (std::vector<char>{0, 0}));
    EXPECT_EQ(alg.EjectClosedValues(pX, {pY}, 2), (std::vector<char>{1, 0}));
    position(year.pX)->SetValue(1);
    pX->SetRequired(true);

    for (const CHodina* pHodina : {year.pW, year.pB, year.pX, year.pY}) {
        CPriebeznyProblem* pUnit = position(pHodina)->m_pPriebeznyProblem;
        ASSERT_NE(pUnit, nullptr);
        const int nValue = pUnit->m_pParameter->GetValue();
        alg.TakeOffUnit(pUnit);
        for (std::size_t nMax : {std::size_t{1}, std::size_t{2}}) {
            for (const std::vector<CPriebeznyProblem*>& avoid :
                 {std::vector<CPriebeznyProblem*>{}, std::vector<CPriebeznyProblem*>{pY}}) {
                const std::vector<char> closed = alg.EjectClosedValues(pUnit, avoid, nMax);
                std::vector<CPriebeznyProblem*> best;
                std::vector<CAlgoritmus::SValueUnits> open;
                alg.ChooseFewestUnits(pUnit, best, nullptr, &avoid, nMax, &open);
                for (const CAlgoritmus::SValueUnits& value : open)
                    EXPECT_FALSE(closed.at(static_cast<std::size_t>(value.nValue))) << value.nValue;
            }
        }
        pUnit->m_pParameter->SetValue(nValue);
        pUnit->SetRequired(true);
    }
    ExpectPlacedCleanly(alg, year.y.rok, 7);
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
