// The generator's front door: a request in, the year's cards placed, a result out whose
// figures a plain count over the cards confirms; stop, card details and error items; the
// passes of a batch side by side give complete timetables that a plain count confirms.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include <sched.h>
#include <sys/mman.h>
#include <sys/wait.h>

#include "RunTestYear.h"
#include "engine/Generator.h"
#include "engine/search/CBatchPassRunner.h"
#include "lessons/CHodina.h"
#include "records/CSkupina.h"

namespace {

using pux_gen_test::MakeQuietHost;
using pux_run_test::CardPlaces;
using pux_run_test::PlacedCards;
using pux_run_test::RunTestYear;

/// A plain count over the year's cards: pairs of placed cards that share a day and a period
/// and a teacher or a class.
int FrontDoorDoubleBookings(CRok& rok) {
    std::vector<CKarta*> placed;
    for (CKarta* pKarta : rok.m_lstKarty)
        if (pKarta->IsPlaced()) placed.push_back(pKarta);
    int nClashes = 0;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            const CKarta& a = *placed[i];
            const CKarta& b = *placed[j];
            if ((a.m_nDays & b.m_nDays) == 0) continue;
            if (a.m_nPeriod + a.GetLength() <= b.m_nPeriod || b.m_nPeriod + b.GetLength() <= a.m_nPeriod) continue;
            bool bShared = false;
            for (CObject* pA : a.m_pHodina->m_lstUcitelia)
                for (CObject* pB : b.m_pHodina->m_lstUcitelia) bShared = bShared || pA == pB;
            for (CObject* pA : a.m_pHodina->m_lstSkupiny)
                for (CObject* pB : b.m_pHodina->m_lstSkupiny)
                    bShared = bShared || static_cast<CSkupina*>(pA)->m_pTrieda == static_cast<CSkupina*>(pB)->m_pTrieda;
            nClashes += bShared ? 1 : 0;
        }
    }
    return nClashes;
}

/// Every helper of the run has ended (none left to reap), and the year holds the result: the
/// cards it says it placed, without a double booking.
void ExpectNoHelperLeftAndResultInYear(const SGenerateResult& result, RunTestYear& year) {
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    EXPECT_EQ(result.m_nPlaced, PlacedCards(year.rok));
    EXPECT_EQ(FrontDoorDoubleBookings(year.rok), 0);
}

TEST(GeneratorFrontDoor, ResultAgreesWithAPlainCountAndTheSeedIsTheEngineTexts) {
    auto host = MakeQuietHost();
    RunTestYear year(20);
    SGenerateRequest request;
    request.m_pRok = &year.rok;
    request.m_pHost = host.get();
    request.m_nSeed = 5;
    request.m_nThreads = 1;
    request.m_nTimeLimit = 60;
    const SGenerateResult result = Generate(request);
    EXPECT_TRUE(result.m_bBuilt);
    EXPECT_TRUE(result.m_bSucceeded);
    EXPECT_EQ(result.m_nCards, year.rok.m_lstKarty.GetCount());
    EXPECT_EQ(result.m_nPlaced, PlacedCards(year.rok));
    EXPECT_EQ(result.m_nPlaced + result.m_nUnplaced, result.m_nCards);
    EXPECT_EQ(result.m_nUnplaced, 0);
    EXPECT_GT(result.m_nTries, 0);
    EXPECT_TRUE(result.m_errorItems.empty());  // not asked for
    EXPECT_TRUE(result.m_cardCounters.empty());

    // The request's seed, threads and limit are the engine text's keys.
    auto textHost = MakeQuietHost();
    RunTestYear same(20);
    SGenerateRequest byText;
    byText.m_pRok = &same.rok;
    byText.m_pHost = textHost.get();
    byText.m_strEngineText = "rndseed=5 threads=1 stoptime=60";
    Generate(byText);
    EXPECT_EQ(CardPlaces(same.rok), CardPlaces(year.rok));
}

TEST(GeneratorFrontDoor, StoppedBeforeItRunsPlacesNothing) {
    auto host = MakeQuietHost();
    RunTestYear year(20);
    const int nPlacedBefore = PlacedCards(year.rok);
    SGenerateRequest request;
    request.m_pRok = &year.rok;
    request.m_pHost = host.get();
    CGeneration generation(request);
    SGeneratorFigures figures;
    EXPECT_FALSE(generation.ReadFigures(figures));  // no model yet
    generation.Stop();
    const SGenerateResult result = generation.Run();
    EXPECT_TRUE(generation.HasModel());
    EXPECT_TRUE(generation.ReadFigures(figures));
    EXPECT_FALSE(result.m_bSucceeded);
    EXPECT_EQ(PlacedCards(year.rok), nPlacedBefore);
    EXPECT_EQ(result.m_nPlaced, nPlacedBefore);
    EXPECT_EQ(result.m_nTries, 0);
}

TEST(GeneratorFrontDoor, AnotherThreadReadsTheFiguresAndStopsTheRun) {
    // A long batch of failing passes: a watcher reads the figures while it runs, then stops it.
    auto host = MakeQuietHost();
    RunTestYear year(44);
    SGenerateRequest request;
    request.m_pRok = &year.rok;
    request.m_pHost = host.get();
    request.m_strEngineText = "rndseed=3 batchmode=1 m_nengine_batchmode_maxstagnacia=100000";
    CGeneration generation(request);
    SGenerateResult result;
    std::thread worker([&] { result = generation.Run(); });
    SGeneratorFigures figures;
    while (!generation.ReadFigures(figures)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::int64_t nTries = 0;
    for (int i = 0; i < 50 && nTries == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(generation.ReadFigures(figures));
        nTries = figures.nTries;
    }
    generation.Stop();
    worker.join();
    EXPECT_GT(nTries, 0);
    EXPECT_FALSE(result.m_bSucceeded);
    EXPECT_EQ(result.m_nPlaced, PlacedCards(year.rok));
}

TEST(GeneratorFrontDoor, CardsLeftOverAreNamedWithTheirCountersAndErrorItems) {
    auto host = MakeQuietHost();
    RunTestYear year(44);  // more cards than positions: some stay off
    SGenerateRequest request;
    request.m_pRok = &year.rok;
    request.m_pHost = host.get();
    request.m_strEngineText = "t0=1 t2=1 m_nengine_max_vykop_celkom=5";
    request.m_bWithCardDetails = true;
    request.m_bWithErrorItems = true;
    const SGenerateResult result = Generate(request);
    EXPECT_FALSE(result.m_bSucceeded);
    int nOff = 0;
    for (CKarta* pKarta : year.rok.m_lstKarty) nOff += pKarta->IsPlaced() ? 0 : 1;
    ASSERT_GT(nOff, 0);
    EXPECT_EQ(result.m_nUnplaced, nOff);
    // Every problem card is off the timetable, each named once, and has a counter.
    ASSERT_FALSE(result.m_problemCards.empty());
    for (CKarta* pKarta : result.m_problemCards) {
        EXPECT_FALSE(pKarta->IsPlaced());
        EXPECT_EQ(std::count(result.m_problemCards.begin(), result.m_problemCards.end(), pKarta), 1);
        EXPECT_TRUE(result.m_cardCounters.count(pKarta));
    }
    EXPECT_FALSE(result.m_errorItems.empty());
    // The engine told its host, never the user directly: no message of a run without a window.
    EXPECT_TRUE(host->GetMessages().empty());
}

/// Sets the free cores the passes side by side see, for one scope.
class CFrontDoorFreeCores {
public:
    explicit CFrontDoorFreeCores(int nFree) {
        s_nFree = nFree;
        CBatchPassRunner::SetFreeCoresQuery([] { return s_nFree.load(); });
    }
    ~CFrontDoorFreeCores() { CBatchPassRunner::SetFreeCoresQuery(nullptr); }
    /// The machine's load changes while a run goes on.
    void Set(int nFree) { s_nFree = nFree; }
    CFrontDoorFreeCores(const CFrontDoorFreeCores&) = delete;
    CFrontDoorFreeCores& operator=(const CFrontDoorFreeCores&) = delete;

private:
    static inline std::atomic<int> s_nFree{0};
};

TEST(GeneratorFrontDoor, PassesSideBySideGiveCompleteTimetablesThatAPlainCountConfirms) {
    // One thread, four threads on an idle machine (up to three helpers; a first pass that
    // completes within the helpers' grace time runs alone), four threads whose helpers start at
    // once (forked in the middle of the first pass, which each of them stops), four threads
    // where no core is free (no helper: the run of one thread).
    struct SCase {
        int nThreads;
        int nFreeCores;
        int nMinHelpers;
        int nMaxHelpers;
        const char* pszText;
    };
    const SCase cases[] = {{1, 8, 0, 0, ""},
                           {4, 8, 0, 3, ""},
                           {4, 8, 3, 3, " helperstart=0"},
                           {4, 8, 3, 3, " helperstart=0 portfolio=0"},
                           {4, 0, 0, 0, ""}};
    for (const int nSeed : {3, 4}) {
        std::vector<std::tuple<bool, int, int>> onOneThread;
        for (const SCase& c : cases) {
            CFrontDoorFreeCores freeCores(c.nFreeCores);
            auto host = MakeQuietHost();
            RunTestYear year(38);
            SGenerateRequest request;
            request.m_pRok = &year.rok;
            request.m_pHost = host.get();
            request.m_strEngineText = "rndseed=" + std::to_string(nSeed) + " batchmode=1" + c.pszText;
            request.m_nThreads = c.nThreads;
            request.m_bPassesSideBySide = true;
            const SGenerateResult result = Generate(request);
            EXPECT_TRUE(result.m_bSucceeded) << c.nThreads << " " << c.nFreeCores << c.pszText;
            EXPECT_GE(result.m_nHelpers, c.nMinHelpers);
            EXPECT_LE(result.m_nHelpers, c.nMaxHelpers);
            EXPECT_EQ(PlacedCards(year.rok), year.rok.m_lstKarty.GetCount());
            EXPECT_EQ(result.m_nPlaced, year.rok.m_lstKarty.GetCount());
            EXPECT_EQ(FrontDoorDoubleBookings(year.rok), 0) << c.nThreads << " " << c.nFreeCores << c.pszText;
            if (c.nMaxHelpers == 0) {
                // Without helpers the timetable is the one of one thread, every time.
                if (onOneThread.empty()) onOneThread = CardPlaces(year.rok);
                EXPECT_EQ(CardPlaces(year.rok), onOneThread);
            }
        }
    }
}

TEST(GeneratorFrontDoor, HelpersRunTheirPassesWithSettingsOfTheirOwn) {
    // Each helper's settings over the run's (batch mode's defaults: t2=1500, mink=4, maxk=15,
    // widenafter=200), the table taken again past its end; the caller (0) and "portfolio=0" keep
    // the run's. Inside a run the budgets its passes start from change with them, from the run's
    // kept values (not those of a pass that widened its own); a larger budget stays positive and
    // the kick-out step's largest count never falls below its smallest. With "portfolio=1" (the
    // default) one table serves every pass that does not widen and its third helper cuts its
    // long passes (after "helpercap" tries, 200000 by default), while a widening pass's helpers
    // keep the run's settings and never cut; "portfolio=3" takes the one table for every pass;
    // with "portfolio=2" the table follows the kind of pass (bWidens), a widening pass's helpers
    // never cut, and a row's further keys are set as given, over the run's own.
    struct SCase {
        const char* pszText;
        int nHelper;
        bool bWidens;  ///< the run's passes widen (at most "widenunits" units)
        bool bInRun;   ///< the helper is forked inside a run whose pass widened its budgets
        int nT2, nMinKick, nMaxKick, nWidenAfter, nValueCompact, nCapWarm, nMidCap;
        const char* pszChanged;
        std::int64_t nFirstPassTries;
    };
    const SCase cases[] = {
        {"", 0, true, false, 1500, 4, 15, 200, -1, 300, 200, "", 0},
        {"portfolio=3", 1, true, false, 750, 4, 15, 200, -1, 300, 200, "t2=750", 0},
        {"portfolio=3", 2, true, false, 1500, 4, 15, 0, -1, 300, 200, "widenafter=0", 0},
        {"portfolio=3", 3, true, false, 1500, 3, 10, 200, -1, 300, 200, "mink=3 maxk=10", 200000},
        {"", 3, false, false, 1500, 3, 10, 200, -1, 300, 200, "mink=3 maxk=10", 200000},
        {"", 4, false, false, 750, 4, 15, 200, -1, 300, 200, "t2=750", 0},
        {"portfolio=3 helpercap=5000", 6, true, false, 1500, 3, 10, 200, -1, 300, 200, "mink=3 maxk=10", 5000},
        // The default gives a helper of a run whose passes widen the run's own settings, no cut.
        {"", 1, true, false, 1500, 4, 15, 200, -1, 300, 200, "", 0},
        {"", 2, true, false, 1500, 4, 15, 200, -1, 300, 200, "", 0},
        {"", 3, true, false, 1500, 4, 15, 200, -1, 300, 200, "", 0},
        {"helpercap=5000", 6, true, false, 1500, 4, 15, 200, -1, 300, 200, "", 0},
        {"portfolio=0", 1, true, false, 1500, 4, 15, 200, -1, 300, 200, "", 0},
        {"portfolio=0", 3, false, false, 1500, 4, 15, 200, -1, 300, 200, "", 0},
        {"portfolio=3", 1, true, true, 750, 4, 15, 200, -1, 300, 200, "t2=750", 0},
        {"portfolio=3 helpercap=0", 3, true, true, 1500, 3, 10, 200, -1, 300, 200, "mink=3 maxk=10", 0},
        {"t2=1 mink=1 maxk=1", 1, false, false, 1, 1, 1, 200, -1, 300, 200, "t2=1", 0},
        {"t2=1 mink=1 maxk=1", 3, false, false, 1, 1, 1, 200, -1, 300, 200, "mink=1 maxk=1", 200000},
        {"t2=0", 1, false, false, 0, 4, 15, 200, -1, 300, 200, "", 0},
        {"portfolio=3 mink=6 maxk=7", 3, true, true, 1500, 4, 4, 200, -1, 300, 200, "mink=4 maxk=4", 200000},
        {"portfolio=2", 0, true, false, 1500, 4, 15, 200, -1, 300, 200, "", 0},
        {"portfolio=2", 1, true, false, 1500, 4, 15, 200, -1, 0, 200, "capwarm=0", 0},
        {"portfolio=2", 2, true, false, 1500, 4, 15, 200, 0, 300, 200, "valuecompact=0", 0},
        {"portfolio=2", 3, true, false, 1500, 6, 20, 200, -1, 300, 200, "mink=6 maxk=20", 0},
        {"portfolio=2", 4, true, false, 1500, 4, 15, 200, -1, 0, 200, "capwarm=0", 0},
        {"portfolio=2 valuecompact=3 capwarm=250", 1, true, true, 1500, 4, 15, 200, 3, 0, 200, "capwarm=0", 0},
        {"portfolio=2", 3, true, true, 1500, 6, 20, 200, -1, 300, 200, "mink=6 maxk=20", 0},
        {"portfolio=2 helpercap=5000", 6, true, false, 1500, 6, 20, 200, -1, 300, 200, "mink=6 maxk=20", 0},
        {"portfolio=2 t2=0 mink=1 maxk=1", 3, true, false, 0, 1, 1, 200, -1, 300, 200, "mink=1 maxk=1", 0},
        {"portfolio=2", 1, false, false, 750, 4, 15, 200, -1, 300, 200, "t2=750", 0},
        {"portfolio=2", 2, false, false, 1500, 4, 15, 200, -1, 300, 0, "midcap=0", 0},
        {"portfolio=2", 3, false, false, 1500, 3, 10, 200, -1, 300, 200, "mink=3 maxk=10", 200000},
        {"portfolio=2 helpercap=5000", 6, false, false, 1500, 3, 10, 200, -1, 300, 200, "mink=3 maxk=10", 5000},
        {"portfolio=2", 1, false, true, 750, 4, 15, 200, -1, 300, 200, "t2=750", 0},
        {"portfolio=2 widenafter=-1", 2, false, false, 1500, 4, 15, -1, -1, 300, 0, "midcap=0", 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.pszText) + " helper " + std::to_string(c.nHelper) + (c.bWidens ? " widening" : "") +
                     (c.bInRun ? " in a run" : ""));
        auto host = MakeQuietHost();
        RunTestYear year(3);
        CAlgoritmus alg(&year.rok, std::string("batchmode=1 ") + c.pszText, false, nullptr, false, host.get());
        if (c.bInRun) {
            // The run keeps its budgets; its pass has widened the present ones.
            alg.m_bPassBasesKept = true;
            alg.m_nPassBaseT2 = alg.m_nEngine_t2;
            alg.m_nPassBaseMaxKick = alg.m_nEngine_max_vykop;
            alg.WidenPassBudgets();
        }
        // The table a helper takes: the widening one where the run's passes widen.
        EXPECT_EQ(CBatchPassRunner::HelperPassesWiden(alg), std::string(c.pszText).find("widenafter=-1") == std::string::npos);
        EXPECT_EQ(CBatchPassRunner::ApplyHelperSettings(alg, c.nHelper, c.bWidens), c.pszChanged);
        EXPECT_EQ(CBatchPassRunner::HelperFirstPassTries(alg, c.nHelper, c.bWidens), c.nFirstPassTries);
        EXPECT_EQ(alg.m_nEngine_t2, c.nT2);
        EXPECT_EQ(alg.m_nEngine_min_vykop, c.nMinKick);
        EXPECT_EQ(alg.m_nEngine_max_vykop, c.nMaxKick);
        EXPECT_EQ(alg.m_nengine_widenafter, c.nWidenAfter);
        EXPECT_EQ(alg.m_nengine_valuecompact, c.nValueCompact);
        EXPECT_EQ(alg.m_nengine_capwarm, c.nCapWarm);
        EXPECT_EQ(alg.m_nengine_midcap, c.nMidCap);
        if (c.bInRun) {
            EXPECT_EQ(alg.m_nPassBaseT2, c.nT2);
            EXPECT_EQ(alg.m_nPassBaseMaxKick, c.nMaxKick);
        }
    }
}

TEST(GeneratorFrontDoor, PassesSideBySideThatAllFailKeepTheFewestCardsLeft) {
    // Every pass fails on this year; the pass budget ends the run. The result is a whole pass's
    // timetable: the document's cards agree with the result and nothing is double booked, also
    // with a helper (the third) that cuts its passes after a step or two of their placement loops
    // (the one table for every pass, "portfolio=3", whether or not its passes widen).
    const std::string strText =
        "rndseed=41 batchmode=1 m_nengine_batchmode_maxstagnacia=4 t0=1 t2=1 m_nengine_max_vykop_celkom=5"
        // The first failure brings the helpers at once: the fork is priced at nothing.
        " helperbuild=0 helpermibus=0";
    struct SCase {
        int nThreads;
        int nFreeCores;
        const char* pszText;
    };
    const SCase cases[] = {{1, 8, ""}, {3, 8, ""}, {3, 0, ""}, {4, 8, " helpercap=1 portfolio=3"}};
    std::vector<std::tuple<bool, int, int>> places[4];
    int nWinning[4] = {-1, -1, -1, -1};
    int nHelpers[4] = {-1, -1, -1, -1};
    for (int i = 0; i < 4; ++i) {
        CFrontDoorFreeCores freeCores(cases[i].nFreeCores);
        auto host = MakeQuietHost();
        RunTestYear year(44);
        year.AddLesson(year.s1, {year.t1}, {year.c1->GetEntireSkupina()}, 4);
        SGenerateRequest request;
        request.m_pRok = &year.rok;
        request.m_pHost = host.get();
        request.m_strEngineText = strText + cases[i].pszText;
        request.m_nThreads = cases[i].nThreads;
        request.m_bPassesSideBySide = cases[i].nThreads > 1;
        const SGenerateResult result = Generate(request);
        EXPECT_FALSE(result.m_bSucceeded);
        EXPECT_EQ(result.m_nPlaced, PlacedCards(year.rok));
        EXPECT_EQ(FrontDoorDoubleBookings(year.rok), 0) << i;
        places[i] = CardPlaces(year.rok);
        nWinning[i] = result.m_nWinningPass;
        nHelpers[i] = result.m_nHelpers;
    }
    EXPECT_EQ(nHelpers[1], 2);
    EXPECT_EQ(nHelpers[2], 0);
    EXPECT_EQ(nHelpers[3], 3);
    EXPECT_GE(nWinning[3], 0);
    EXPECT_LE(nWinning[3], 3);
    EXPECT_EQ(nWinning[0], 3);  // one thread: the last pass allowed
    EXPECT_GE(nWinning[1], 0);
    EXPECT_LE(nWinning[1], 3);
    // No free core: the run of one thread.
    EXPECT_EQ(nWinning[2], nWinning[0]);
    EXPECT_EQ(places[2], places[0]);
}

TEST(GeneratorFrontDoor, PassesSideBySideWithoutAFreeCoreKeepTheBestEndedPass) {
    // No free core: the caller runs every pass itself. With k passes the document holds the
    // fewest cards left over passes 1..k (a plain count), so more passes never leave more,
    // as on one thread.
    CFrontDoorFreeCores freeCores(0);
    for (int nSeed = 1; nSeed <= 6; ++nSeed) {
        SCOPED_TRACE(nSeed);
        int nPreviousLeft = -1;
        for (int nPasses = 1; nPasses <= 3; ++nPasses) {
            auto host = MakeQuietHost();
            RunTestYear year(41);
            SGenerateRequest request;
            request.m_pRok = &year.rok;
            request.m_pHost = host.get();
            request.m_strEngineText =
                "t0=1 t2=1 m_nengine_repair=0 batchmode=1 m_nengine_batchmode_maxstagnacia=" + std::to_string(nPasses) +
                " rndseed=" + std::to_string(nSeed);
            request.m_nThreads = 3;
            request.m_bPassesSideBySide = true;
            const SGenerateResult result = Generate(request);
            EXPECT_FALSE(result.m_bSucceeded);
            EXPECT_EQ(result.m_nHelpers, 0);
            EXPECT_EQ(FrontDoorDoubleBookings(year.rok), 0);
            const int nLeft = year.rok.m_lstKarty.GetCount() - PlacedCards(year.rok);
            if (nPreviousLeft >= 0) {
                EXPECT_LE(nLeft, nPreviousLeft) << nPasses << " passes";
            }
            nPreviousLeft = nLeft;
        }
    }
}

TEST(GeneratorFrontDoor, OneThreadBatchNamesTheWrittenBackPassWithItsTriesAndTheWholeRunsTime) {
    // Every pass fails on this year; with a pass budget the result is the pass with the fewest
    // cards left, often an earlier one. Its tries are the ones a run that stops after that pass
    // reports (that run's last pass is the same pass: the passes do not depend on the budget),
    // and the time is the whole run's, every pass included, not the last pass's clock.
    const auto run = [](int nSeed, int nPasses, std::int64_t* pWallMs) {
        auto host = MakeQuietHost();
        RunTestYear year(44);
        year.AddLesson(year.s1, {year.t1}, {year.c1->GetEntireSkupina()}, 4);
        SGenerateRequest request;
        request.m_pRok = &year.rok;
        request.m_pHost = host.get();
        // "keepvalue=0": with the kicked units put back where they stood, every pass of this year
        // ends with the same four cards left, and the last pass is written back.
        request.m_strEngineText =
            "t0=1 t2=1 m_nengine_max_vykop_celkom=5 keepvalue=0 batchmode=1 "
            "m_nengine_batchmode_maxstagnacia=" +
            std::to_string(nPasses) + " rndseed=" + std::to_string(nSeed);
        request.m_nThreads = 1;
        const auto start = std::chrono::steady_clock::now();
        const SGenerateResult result = Generate(request);
        if (pWallMs)
            *pWallMs =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        EXPECT_FALSE(result.m_bSucceeded);
        return result;
    };
    constexpr int kPasses = 6;
    // Seed 29 writes back its fifth pass; the others are looked at when a change of the search
    // moves that.
    int nFound = 0;
    for (int nTry = 0; nTry <= 40 && nFound == 0; ++nTry) {
        const int nSeed = nTry == 0 ? 29 : nTry;
        std::int64_t nWallMs = 0;
        const SGenerateResult result = run(nSeed, kPasses, &nWallMs);
        EXPECT_LE(result.m_nTimeMs, nWallMs + 1);
        EXPECT_GE(result.m_nTimeMs * 10, nWallMs * 9) << "the time of the whole run, seed " << nSeed;
        if (result.m_nWinningPass >= kPasses - 1) continue;
        ++nFound;
        const SGenerateResult alone = run(nSeed, result.m_nWinningPass + 1, nullptr);
        EXPECT_EQ(alone.m_nWinningPass, result.m_nWinningPass) << nSeed;
        EXPECT_EQ(alone.m_nPlaced, result.m_nPlaced) << nSeed;
        EXPECT_EQ(alone.m_nTries, result.m_nTries) << "the tries of the pass written back, seed " << nSeed;
    }
    EXPECT_EQ(nFound, 1) << "no seed among 1-40 writes back an earlier pass";
}
/// A batch of failing passes side by side on the year (one more lesson of four cards), with the
/// threads asked for; once the run is going, whileRunning runs on this thread and the run is then
/// stopped from here. The run must end within 60 s.
SGenerateResult FrontDoorRunStoppedFromOutside(RunTestYear& year, int nThreads, const std::function<void()>& whileRunning,
                                               const std::string& strMoreEngineText = {}) {
    auto host = MakeQuietHost();
    year.AddLesson(year.s1, {year.t1}, {year.c1->GetEntireSkupina()}, 4);
    SGenerateRequest request;
    request.m_pRok = &year.rok;
    request.m_pHost = host.get();
    request.m_strEngineText = "rndseed=5 batchmode=1 m_nengine_batchmode_maxstagnacia=100000 helperstart=0 " + strMoreEngineText;
    request.m_nThreads = nThreads;
    request.m_bPassesSideBySide = true;
    CGeneration generation(request);
    SGenerateResult result;
    std::atomic<bool> bDone{false};
    std::thread worker([&] {
        result = generation.Run();
        bDone = true;
    });
    SGeneratorFigures figures;
    while (!generation.ReadFigures(figures)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    whileRunning();
    generation.Stop();
    for (int i = 0; i < 6000 && !bDone; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(bDone) << "the stopped run did not end within 60 s";
    worker.join();
    return result;
}

TEST(GeneratorFrontDoor, PassesSideBySideStoppedFromOutsideEndWithEveryHelperGone) {
    // Helpers forked at once in a batch of failing passes; another thread stops the run. The run
    // ends, every helper process is gone (none left to reap), and the document holds a whole
    // pass's cards with nothing double booked.
    CFrontDoorFreeCores freeCores(8);
    RunTestYear year(44);
    const SGenerateResult result = FrontDoorRunStoppedFromOutside(year, 3, [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    });
    EXPECT_EQ(result.m_nHelpers, 2);
    EXPECT_FALSE(result.m_bSucceeded);
    ExpectNoHelperLeftAndResultInYear(result, year);
}

/// The processes this process has forked and not yet reaped, from every thread's list.
std::vector<pid_t> FrontDoorChildren() {
    std::vector<pid_t> children;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream list(task.path() / "children");
        for (pid_t nPid = 0; list >> nPid;) children.push_back(nPid);
    }
    return children;
}

TEST(GeneratorFrontDoor, HelpersRunInSessionsOfTheirOwnAndEndWithTheRunWithEitherPageCopy) {
    // Helpers at the caller's own class ("helperidle=0"): a scheduler that shares the cores by
    // session must not divide the caller's share among its helpers, so every helper runs in a
    // session of its own, whether it copies its pages page by page (the default) or takes whole
    // blocks while the caller waits ("helperpages=1"); stopped from outside, the run ends with
    // every helper gone and a whole pass's cards in the document.
    for (const char* pszPages : {"helperidle=0", "helperidle=0 helperpages=1"}) {
        SCOPED_TRACE(pszPages);
        CFrontDoorFreeCores freeCores(8);
        RunTestYear year(44);
        std::vector<pid_t> sessions;
        const SGenerateResult result = FrontDoorRunStoppedFromOutside(
            year, 3,
            [&sessions] {
                // A helper just forked may not have left the caller's session yet: looked at again.
                const auto bOwn = [](pid_t nSession) { return nSession > 0 && nSession != getsid(0); };
                for (int i = 0; i < 300 && !(sessions.size() == 2 && std::all_of(sessions.begin(), sessions.end(), bOwn));
                     ++i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    sessions.clear();
                    for (const pid_t nPid : FrontDoorChildren()) sessions.push_back(getsid(nPid));
                }
            },
            pszPages);
        EXPECT_EQ(result.m_nHelpers, 2);
        ASSERT_EQ(sessions.size(), 2U);
        EXPECT_NE(sessions[0], getsid(0));
        EXPECT_NE(sessions[1], getsid(0));
        EXPECT_NE(sessions[0], sessions[1]);
        ExpectNoHelperLeftAndResultInYear(result, year);
    }
}

TEST(GeneratorFrontDoor, HelpersStayInTheCallersSessionAtTheIdleClass) {
    // By default ("helperidle=1") every helper runs at the idle scheduling class in the caller's
    // session: it takes only processor time nothing else wants, so a core that something else
    // wants goes to the caller's pass. The run still ends with every helper gone and a whole
    // pass's cards in the document.
    CFrontDoorFreeCores freeCores(8);
    RunTestYear year(44);
    std::vector<std::pair<pid_t, int>> helpers;
    const SGenerateResult result = FrontDoorRunStoppedFromOutside(year, 3, [&helpers] {
        // A helper just forked may not have set its class yet: looked at again.
        const auto bIdle = [](const std::pair<pid_t, int>& helper) { return helper.second == SCHED_IDLE; };
        for (int i = 0; i < 300 && !(helpers.size() == 2 && std::all_of(helpers.begin(), helpers.end(), bIdle)); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            helpers.clear();
            for (const pid_t nPid : FrontDoorChildren()) helpers.emplace_back(getsid(nPid), sched_getscheduler(nPid));
        }
    });
    EXPECT_EQ(result.m_nHelpers, 2);
    ASSERT_EQ(helpers.size(), 2U);
    for (const auto& [nSession, nPolicy] : helpers) {
        EXPECT_EQ(nSession, getsid(0));
        EXPECT_EQ(nPolicy, SCHED_IDLE);
    }
    EXPECT_EQ(sched_getscheduler(0), SCHED_OTHER) << "the caller keeps its own class";
    ExpectNoHelperLeftAndResultInYear(result, year);
}

TEST(GeneratorFrontDoor, PassesSideBySideStartTheirHelpersOnceCoresAreFree) {
    // No core is free when the run starts; later two are. The free cores are counted again while
    // the caller's passes go on, and as many helpers start as are free then (two of the three
    // asked for). Stopped from outside, the run ends with every helper gone and a whole pass's
    // cards in the document.
    CFrontDoorFreeCores freeCores(0);
    RunTestYear year(44);
    const SGenerateResult result = FrontDoorRunStoppedFromOutside(year, 4, [&freeCores] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        freeCores.Set(2);
        std::this_thread::sleep_for(std::chrono::milliseconds(900));
    });
    EXPECT_EQ(result.m_nHelpers, 2);
    EXPECT_FALSE(result.m_bSucceeded);
    ExpectNoHelperLeftAndResultInYear(result, year);
}

TEST(GeneratorFrontDoor, HelpersAreDueOnceTheFirstPassHasMadeItsTries) {
    // A first pass that runs on for the whole 300 ms without failing, helpers due only after
    // ten minutes of it: its tries bring them sooner (forked at once where cores are free, or
    // once the free cores counted again allow), never when the tries do not count or are not
    // reached ("helperunittries": those of a pass that does not widen, per unit it searches;
    // "helperlargeheap": 40 of them where the process's heap is large), nor before the pass has
    // run its share of the model's build time ("helperbuild") or of its memory ("helpermibus").
    // Every stopped run ends with its helpers gone.
    struct SCase {
        const char* pszText;
        int nFreeAtFirst;
        int nHelpers;
    };
    const SCase cases[] = {{"", 8, 3},  // the runner's own count of 200 tries
                           {"helpertries=1", 8, 3},
                           {"helpertries=100", 8, 3},
                           {"helpertries=1", 0, 2},
                           {"helpertries=0", 8, 0},
                           {"helpertries=100000000", 8, 0},
                           // The tries count only once the pass has run a million times its
                           // model's build time (longer than this run), or at once.
                           {"helpertries=1 helperbuild=100000000", 8, 0},
                           {"helpertries=1 helperbuild=0", 8, 3},
                           // Or a million microseconds per MiB of the process's memory, larger
                           // than the build's share; without the memory's share, the build's.
                           {"helpertries=1 helperbuild=0 helpermibus=1000000", 8, 0},
                           {"helpertries=1 helperbuild=100000000 helpermibus=1000000", 8, 0},
                           // Without tries that count, the grace's time alone: the watching
                           // thread, made partway through the grace, still brings them.
                           {"helpertries=0 helperstart=40", 8, 3},
                           // A pass that does not widen waits for its tries per unit instead,
                           // never for the time; a pass that widens keeps the count of 200.
                           {"widenafter=-1 helperunittries=1", 8, 3},
                           {"widenafter=-1 helperunittries=100000000", 8, 0},
                           {"helpertries=0 helperstart=40 widenafter=-1 helperunittries=100000000", 8, 0},
                           {"helpertries=0 helperstart=40 widenafter=-1 helperunittries=0 helperlargeheap=0", 8, 3},
                           {"helperunittries=100000000", 8, 3},
                           // A process holding at least "helperlargeheap" MiB of heap makes a
                           // pass that does not widen wait for "helperlargeunittries" tries a
                           // unit all the same; below the threshold, with tries a unit of its
                           // own, or in a pass that widens, the count stays.
                           {"widenafter=-1 helperlargeheap=1 helperlargeunittries=100000000", 8, 0},
                           {"widenafter=-1 helperlargeheap=1 helperlargeunittries=1", 8, 3},
                           {"widenafter=-1 helperlargeheap=100000 helperlargeunittries=100000000", 8, 3},
                           {"widenafter=-1 helperlargeheap=1 helperlargeunittries=100000000 helperunittries=1", 8, 3},
                           {"helperlargeheap=1 helperlargeunittries=100000000", 8, 3}};
    for (const SCase& c : cases) {
        CFrontDoorFreeCores freeCores(c.nFreeAtFirst);
        RunTestYear year(44);
        const SGenerateResult result = FrontDoorRunStoppedFromOutside(
            year, 4,
            [&freeCores] {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                freeCores.Set(2);
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            },
            // The test process's own memory is no price of this year's fork: the build's share
            // alone, unless a row says otherwise.
            std::string("helperstart=600000 helpermibus=0 ") + c.pszText);
        EXPECT_EQ(result.m_nHelpers, c.nHelpers) << c.pszText << " " << c.nFreeAtFirst;
        ExpectNoHelperLeftAndResultInYear(result, year);
    }
}

TEST(GeneratorFrontDoor, AFailedPassBringsTheHelpersOnceTheRunHasRunTheForksPrice) {
    // Failing passes (the first ends some 250 ms in), for a second; neither the grace's time nor the tries
    // bring the helpers. The first failure brings them once the run has run the fork's price
    // (the model's build time or the process's memory at so many microseconds a MiB, and
    // "helperforkus"), at once when it is priced at nothing; a price longer than the run keeps
    // the caller alone, as one thread runs it. Every stopped run ends with its helpers gone.
    struct SCase {
        const char* pszText;
        int nHelpers;
    };
    const SCase cases[] = {{"helperbuild=0 helpermibus=0", 3},
                           {"helperbuild=0 helpermibus=1 helperforkus=100", 3},
                           {"helperbuild=0 helpermibus=1 helperforkus=500000", 3},
                           {"helperbuild=0 helpermibus=1000000", 0},
                           {"helperbuild=100000000 helpermibus=0", 0},
                           {"helperbuild=0 helpermibus=1 helperforkus=100000000", 0}};
    for (const SCase& c : cases) {
        CFrontDoorFreeCores freeCores(8);
        RunTestYear year(44);
        const SGenerateResult result = FrontDoorRunStoppedFromOutside(
            year, 4, [] { std::this_thread::sleep_for(std::chrono::milliseconds(1000)); },
            std::string("t0=1 t2=1 m_nengine_max_vykop_celkom=5 helperstart=600000 helpertries=0 ") + c.pszText);
        EXPECT_EQ(result.m_nHelpers, c.nHelpers) << c.pszText;
        EXPECT_FALSE(result.m_bSucceeded);
        ExpectNoHelperLeftAndResultInYear(result, year);
    }
}

// A helper takes its own pages before its passes write to them: whole 2 MiB blocks are copied
// into fresh memory moved over them. After the copy the helper's memory reads as before (a block
// run of huge pages, heap objects linked by pointers, a block only partly touched), its writes
// stay its own, and the parent's memory is untouched by them.
TEST(GeneratorFrontDoor, AHelpersOwnCopyOfItsPagesKeepsEveryByteAndLeavesTheParentsAlone) {
    constexpr std::size_t kHuge = std::size_t{2} << 20;
    constexpr std::size_t kBlocks = 3;
    // Aligned blocks advised for huge pages and touched whole, one more touched in part.
    void* pRaw = mmap(nullptr, (kBlocks + 2) * kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(pRaw, MAP_FAILED);
    auto* pBlocks = reinterpret_cast<std::uint32_t*>((reinterpret_cast<std::uintptr_t>(pRaw) + kHuge - 1) & ~(kHuge - 1));
    madvise(pBlocks, (kBlocks + 1) * kHuge, MADV_HUGEPAGE);
    const std::size_t nWhole = kBlocks * kHuge / sizeof(std::uint32_t);
    const std::size_t nPart = nWhole + 1000;
    for (std::size_t i = 0; i < nPart; ++i) pBlocks[i] = static_cast<std::uint32_t>(i * 2654435761U);
    std::map<int, std::string> linked;
    for (int i = 0; i < 20000; ++i) linked[i * 7] = std::to_string(i) + "-value";
    std::vector<std::uint64_t> heap(3 * kHuge / sizeof(std::uint64_t));
    for (std::size_t i = 0; i < heap.size(); ++i) heap[i] = i ^ 0x5a5a5a5aULL;

    const auto contentsAsBefore = [&] {
        for (std::size_t i = 0; i < nPart; ++i)
            if (pBlocks[i] != static_cast<std::uint32_t>(i * 2654435761U)) return false;
        int n = 0;
        for (const auto& [nKey, strValue] : linked)
            if (nKey != n * 7 || strValue != std::to_string(n++) + "-value") return false;
        for (std::size_t i = 0; i < heap.size(); ++i)
            if (heap[i] != (i ^ 0x5a5a5a5aULL)) return false;
        return n == 20000;
    };
    const pid_t nPid = fork();
    ASSERT_GE(nPid, 0);
    if (nPid == 0) {
        CBatchPassRunner::TakeOwnPagesAfterFork();
        bool bOk = contentsAsBefore();
        for (std::size_t i = 0; i < nPart; i += 1024) pBlocks[i] = 7;
        for (std::size_t i = 0; i < heap.size(); i += 512) heap[i] = 7;
        linked[1] = "the helper's";
        bOk = bOk && pBlocks[1024] == 7 && heap[512] == 7 && linked.size() == 20001;
        _exit(bOk ? 0 : 3);
    }
    int nStatus = -1;
    ASSERT_EQ(waitpid(nPid, &nStatus, 0), nPid);
    ASSERT_TRUE(WIFEXITED(nStatus));
    EXPECT_EQ(WEXITSTATUS(nStatus), 0) << "the helper's memory changed in its copy";
    EXPECT_TRUE(contentsAsBefore()) << "the helper's writes reached the parent";
    munmap(pRaw, (kBlocks + 2) * kHuge);
}

}  // namespace

TEST(GeneratorFrontDoor, AFirstPassAboutToEndAtItsTriesRunsWithoutHelpers) {
    // Every class's week full, one try per direct placement: the first pass makes its tries
    // with a few units left and completes. At its tries it is about to end, so the helpers wait
    // and are never forked: the run is the run of one thread (the same tries and timetable).
    // With "helpersoon=0" the same tries fork the three helpers once they count at once
    // ("helperbuild=0 helpermibus=0": the pass ends within the fork's price, its model's build
    // time or its memory's share and 3 ms, which spares it too).
    for (int nSeed : {1, 2, 3}) {
        SCOPED_TRACE(nSeed);
        const auto run = [nSeed](int nThreads, const std::string& strMore, std::vector<std::tuple<bool, int, int>>* pPlaces) {
            auto host = MakeQuietHost();
            RunTestYear year(40);
            SGenerateRequest request;
            request.m_pRok = &year.rok;
            request.m_pHost = host.get();
            request.m_strEngineText =
                "t0=1 batchmode=1 helperstart=600000 helpertries=1 rndseed=" + std::to_string(nSeed) + " " + strMore;
            request.m_nThreads = nThreads;
            request.m_bPassesSideBySide = true;
            const SGenerateResult result = Generate(request);
            EXPECT_TRUE(result.m_bSucceeded);
            EXPECT_EQ(PlacedCards(year.rok), year.rok.m_lstKarty.GetCount());
            EXPECT_EQ(FrontDoorDoubleBookings(year.rok), 0);
            if (pPlaces) *pPlaces = CardPlaces(year.rok);
            return result;
        };
        CFrontDoorFreeCores freeCores(8);
        std::vector<std::tuple<bool, int, int>> alone;
        std::vector<std::tuple<bool, int, int>> waited;
        const SGenerateResult one = run(1, "", &alone);
        const SGenerateResult four = run(4, "", &waited);
        EXPECT_EQ(four.m_nHelpers, 0);
        EXPECT_EQ(four.m_nTries, one.m_nTries);
        EXPECT_EQ(waited, alone);
        EXPECT_EQ(run(4, "helpersoon=0 helperbuild=0 helpermibus=0", nullptr).m_nHelpers, 3);
    }
}
