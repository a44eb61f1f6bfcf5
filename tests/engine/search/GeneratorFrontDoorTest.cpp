// The generator's front door: a request in, the year's cards placed, a result out whose
// figures a plain count over the cards confirms; stop, card details and error items; the
// passes of a batch side by side on copies of the year give the timetable of one thread.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "RunTestYear.h"
#include "engine/Generator.h"
#include "engine/search/CBatchPassRunner.h"

namespace {

using pux_gen_test::MakeQuietHost;
using pux_run_test::CardPlaces;
using pux_run_test::PlacedCards;
using pux_run_test::RunTestYear;

/// Copies of a run-test year: the same year built anew (as the program reads its document anew).
class CFrontDoorYearCopies : public IGeneratorYearCopies {
public:
    explicit CFrontDoorYearCopies(int nFill) : m_nFill(nFill) {}
    bool Snapshot() override { return true; }
    std::shared_ptr<CRok> MakeCopy() override {
        ++m_nCopies;
        auto pYear = std::make_shared<RunTestYear>(m_nFill);
        pYear->AddLesson(pYear->s1, {pYear->t1}, {pYear->c1->GetEntireSkupina()}, 4);
        return std::shared_ptr<CRok>(pYear, &pYear->rok);
    }
    std::atomic<int> m_nCopies{0};

private:
    int m_nFill;
};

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
        CBatchPassRunner::SetFreeCoresQuery([] { return s_nFree; });
    }
    ~CFrontDoorFreeCores() { CBatchPassRunner::SetFreeCoresQuery(nullptr); }
    CFrontDoorFreeCores(const CFrontDoorFreeCores&) = delete;
    CFrontDoorFreeCores& operator=(const CFrontDoorFreeCores&) = delete;

private:
    static inline int s_nFree = 0;
};

TEST(GeneratorFrontDoor, PassesSideBySideOnCopiesGiveTheTimetableOfOneThread) {
    // Every pass fails on this year; the last allowed pass ends the run. One thread; three
    // threads on an idle machine (the passes run on copies); three threads where no core is
    // free (the first thread runs every pass alone: no copy is made).
    const std::string strText =
        "rndseed=41 batchmode=1 m_nengine_batchmode_maxstagnacia=4 t0=1 t2=1 m_nengine_max_vykop_celkom=5";
    struct SCase {
        int nThreads;
        int nFreeCores;
    };
    const SCase cases[] = {{1, 8}, {3, 8}, {3, 0}};
    std::vector<std::tuple<bool, int, int>> places[3];
    int nWinning[3] = {-1, -1, -1};
    int nCopies[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        CFrontDoorFreeCores freeCores(cases[i].nFreeCores);
        CFrontDoorYearCopies copies(44);
        std::shared_ptr<CRok> pRok = copies.MakeCopy();
        copies.m_nCopies = 0;
        auto host = MakeQuietHost();
        SGenerateRequest request;
        request.m_pRok = pRok.get();
        request.m_pHost = host.get();
        request.m_strEngineText = strText;
        request.m_nThreads = cases[i].nThreads;
        request.m_pYearCopies = cases[i].nThreads == 1 ? nullptr : &copies;
        const SGenerateResult result = Generate(request);
        EXPECT_FALSE(result.m_bSucceeded);
        EXPECT_EQ(result.m_nPlaced, PlacedCards(*pRok));
        places[i] = CardPlaces(*pRok);
        nWinning[i] = result.m_nWinningPass;
        nCopies[i] = copies.m_nCopies;
    }
    EXPECT_EQ(nCopies[0], 0);
    EXPECT_GT(nCopies[1], 0);  // the passes ran on copies
    EXPECT_EQ(nCopies[2], 0);  // no free core: no copy, no thread beside the first
    EXPECT_EQ(nWinning[0], 3);
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(nWinning[i], nWinning[0]) << i;
        EXPECT_EQ(places[i], places[0]) << i;
    }
}

}  // namespace
