// The placement loop's eviction step ("evictloop"): a card whose own search failed takes a period
// whose cards in its way come off and are placed next, right after it in the order; or, as a chain,
// every card it moves stands again, or the timetable stays as it stood. Checked by a plain count.

#include <gtest/gtest.h>

#include <algorithm>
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

int EvictOrderIndex(const CAlgoritmus& alg, const CPriebeznyProblem* pUnit) {
    for (int i = 0; i < alg.m_lstSearchOrder.GetCount(); ++i)
        if (alg.m_lstSearchOrder.GetAt(i) == pUnit) return i;
    return -1;
}

TEST(Evict, TheCardsInTheWayComeOffAndFollowTheCardOrAChainPlacesThemAll) {
    // The year of the ejection chains' test: group A's card fits only at the first period, where
    // 3A's whole-class card W stands; W's only other period holds two cards (B's and X). The step
    // puts A at the first period and takes off the cards its class's full day names there, W and
    // B, which come right after it in the order, to be placed next; the chain
    // moves W, B, X and Y in turn and leaves all eight cards placed. A chain of one level cannot
    // close, and the timetable stays as it stood; the step is off with 0.
    struct Case {
        const char* pszCase;
        const char* pszKeys;
        bool bDone;
        bool bChain;
        std::vector<int> values;  // A, W, B, X, Y
    } cases[] = {{"the step", "t0=1 evictloop=1", true, false, {0, -1, -1, 1, 0}},
                 {"the chain alone", "t0=1 evictloop=10", true, true, {0, 1, 0, 0, 1}},
                 {"a chain of one level", "t0=1 evictloop=10 ejectdepth=1", false, false, {-1, 0, 1, 1, 0}},
                 {"off", "t0=1 evictloop=0", false, false, {-1, 0, 1, 1, 0}}};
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
        PrepareThePass(alg, 7);
        CPriebeznyProblem* pUnit = position(pA)->m_pPriebeznyProblem;
        CPriebeznyProblem* pWUnit = position(pW)->m_pPriebeznyProblem;
        CPriebeznyProblem* pBUnit = position(pB)->m_pPriebeznyProblem;
        ASSERT_NE(pUnit, nullptr);
        ASSERT_NE(pWUnit, nullptr);
        ASSERT_NE(pBUnit, nullptr);
        alg.m_nDepth = EvictOrderIndex(alg, pUnit);
        const int nUnits = alg.m_lstSearchOrder.GetCount();

        EXPECT_EQ(alg.EvictForUnit(pUnit), c.bDone);
        EXPECT_EQ(alg.m_nEvictChains, c.bChain ? 1 : 0);
        const std::vector<int> values{position(pA)->GetValue(), position(pW)->GetValue(), position(pB)->GetValue(),
                                      position(pX)->GetValue(), position(pY)->GetValue()};
        EXPECT_EQ(values, c.values) << "A, W, B, X, Y";
        EXPECT_EQ(alg.m_lstSearchOrder.GetCount(), nUnits);
        if (c.bDone) {
            // The loop goes on right after the card: with the step, at W and B.
            EXPECT_EQ(alg.m_nDepth, EvictOrderIndex(alg, pUnit) + 1);
            if (!c.bChain) {
                EXPECT_EQ(std::min(EvictOrderIndex(alg, pWUnit), EvictOrderIndex(alg, pBUnit)), alg.m_nDepth);
                EXPECT_EQ(std::max(EvictOrderIndex(alg, pWUnit), EvictOrderIndex(alg, pBUnit)), alg.m_nDepth + 1);
            }
        }
        // Nothing ever stands broken, whatever is left off.
        ExpectPlacedCleanly(alg, y.rok, c.bChain ? 8 : c.bDone ? 6 : 7);
        // The settings a step lends its probes are given back.
        EXPECT_EQ(alg.m_nengine_repairwide, 0);
    }
}

TEST(Evict, TheShortChainBeforeTheSearchPlacesEveryCardWithinItsTriesOrNothing) {
    // The same year: the chain before the card's larger-budget search closes as the chain after it
    // does when its tries allow, and leaves the timetable as it stood when they run out first (one
    // try: the first card it moves finds no place within it). It is asked only where the chain
    // runs after the search, and with "evictfirstlate" only once the pass has widened.
    struct Case {
        const char* pszCase;
        const char* pszKeys;
        bool bDone;
        std::vector<int> values;  // A, W, B, X, Y
    } cases[] = {
        {"within its tries", "t0=1 evictloop=10 evictfirst=1000", true, {0, 1, 0, 0, 1}},
        {"out of tries", "t0=1 evictloop=10 evictfirst=1", false, {-1, 0, 1, 1, 0}},
        {"in a pass not widened", "t0=1 evictloop=10 evictfirst=1000 evictfirstlate=1", false, {-1, 0, 1, 1, 0}},
        {"off", "t0=1 evictloop=10 evictfirst=0", false, {-1, 0, 1, 1, 0}},
        {"the chain before the search already", "t0=1 evictloop=14 evictfirst=1000", false, {-1, 0, 1, 1, 0}},
        {"no chain", "t0=1 evictloop=1 evictfirst=1000", false, {-1, 0, 1, 1, 0}}};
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
        PrepareThePass(alg, 7);
        CPriebeznyProblem* pUnit = position(pA)->m_pPriebeznyProblem;
        ASSERT_NE(pUnit, nullptr);
        alg.m_nDepth = EvictOrderIndex(alg, pUnit);

        EXPECT_EQ(alg.EvictFirstForUnit(pUnit), c.bDone);
        const std::vector<int> values{position(pA)->GetValue(), position(pW)->GetValue(), position(pB)->GetValue(),
                                      position(pX)->GetValue(), position(pY)->GetValue()};
        EXPECT_EQ(values, c.values) << "A, W, B, X, Y";
        if (c.bDone) {
            EXPECT_EQ(alg.m_nDepth, EvictOrderIndex(alg, pUnit) + 1);
        }
        ExpectPlacedCleanly(alg, y.rok, c.bDone ? 8 : 7);
        // The chain's settings and its tries' end are given back.
        EXPECT_EQ(alg.m_nengine_repairwide, 0);
        EXPECT_EQ(alg.m_nengine_ejectdepth, -1);
        EXPECT_EQ(alg.m_nEjectTriesEnd, 0);
    }
}

TEST(Evict, TheStepIsOnByTheRuleOnlyWhereTheGroupsTaughtApartOrderTheCards) {
    // The small year's class is taught together (a whole-class card): the rule leaves the step off.
    // The short chain before the search is off unless asked for.
    struct Case {
        const char* pszKeys;
        int nMode;
        int nFirstTries;
    } cases[] = {{"", 0, 0}, {"evictloop=10", 10, 0}, {"evictloop=0", 0, 0}, {"evictloop=10 evictfirst=300", 10, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszKeys);
        SPendingWholeClassYear year;
        auto host = MakeQuietHost();
        CAlgoritmus alg(&year.y.rok, c.pszKeys, false, nullptr, false, host.get());
        EXPECT_EQ(alg.EvictLoopMode(), c.nMode);
        EXPECT_EQ(alg.EvictFirstTries(), c.nFirstTries);
    }
}

}  // namespace
