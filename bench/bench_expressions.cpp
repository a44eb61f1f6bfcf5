// Propagated changes per second through an expression network of about the size
// of a school with 500 lessons: 1000 card position nodes feed lesson sums, and
// those feed teacher, class and room occupancy sums with their day sums, day
// counts and year totals. One move takes a card off its period and puts it on
// another; every change step it causes is counted.
//
// The second argument is "jit": 0 runs the interpreted change steps, 1 lets hot nodes
// be compiled through AsmJit's register allocator (after 1000 changes), 2 assembles them
// directly (every variable in a stack slot, the generator's default). Compiled steps do not
// count themselves, so the changes per move are measured over the same moves with
// jit=0 first and the rate compiled is moves per second times that figure. "warm-up ms"
// is the time of the rounds that compile (interpreted: the same rounds without compiling).
// PUX_BENCH_LISTENERS=n in the environment sets the listener limit for inlining.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSInteger.h"
#include "engine/expressions/CSIntegerSum.h"
#include "engine/expressions/CSJitAsmCompiler.h"

namespace {

constexpr int kDays = 5;
constexpr int kPeriods = 9;
constexpr int kCardsPerLesson = 2;
// Helpers per 500 lessons.
constexpr int kTeachers = 50;
constexpr int kClasses = 30;
constexpr int kRooms = 40;

struct SchoolNetwork {
    CSIEkvivalenciaPool pool{1, 1, kDays, kPeriods};
    CFastDObList owner;
    std::vector<CSInteger*> cards;
    std::vector<int> cardPosition;
    std::vector<CSInteger*> all;

    CSInteger* Track(CSInteger* p) {
        all.push_back(p);
        return p;
    }

    /// Occupancy of a helper: period sum, day sum, days with cards, year total and the
    /// number of periods with more than one card (a collision count).
    void AddHelper(const std::vector<CSInteger*>& lessons, CSIntegerSum* pCollisions) {
        auto* pPos = static_cast<CSIntegerSum*>(Track(new CSIntegerSum(STypH, &owner)));
        for (CSInteger* p : lessons) pPos->AddSource(p);
        auto* pDay = static_cast<CSIntegerSum*>(Track(new CSIntegerSum(STypD, &owner)));
        pDay->AddSource(pPos);
        auto* pDays = static_cast<CSIntegerSumBool*>(Track(new CSIntegerSumBool(STypY, &owner)));
        pDays->AddSource(pDay);
        auto* pTotal = static_cast<CSIntegerSum*>(Track(new CSIntegerSum(STypY, &owner)));
        pTotal->AddSource(pDay);
        // pos - 1 counted where at least 1: more than one card in a period
        auto* pOver = static_cast<CSIntegerSum*>(Track(new CSIntegerSum(STypH, &owner)));
        pOver->AddSource(pPos);
        auto* pOne = Track(new CSIntegerConstant(&pool, STypH, 1, &owner));
        pOver->AddNegativeSource(pOne);
        auto* pCount = static_cast<CSIntegerSumBool*>(Track(new CSIntegerSumBool(STypY, &owner)));
        pCount->AddSource(pOver);
        pCollisions->AddSource(pCount);
    }

    SchoolNetwork(int nLessons, std::uint64_t nSeed) {
        std::mt19937_64 rng(nSeed);
        const int nPositions = pool.GetPositionCount();
        std::uniform_int_distribution<int> anyPosition(0, nPositions - 1);
        std::vector<CSInteger*> lessons;
        for (int l = 0; l < nLessons; ++l) {
            auto* pLesson = static_cast<CSIntegerSum*>(Track(new CSIntegerSum(STypH, &owner)));
            pLesson->BindPool(&pool);
            for (int c = 0; c < kCardsPerLesson; ++c) {
                auto* pCard = Track(new CSInteger(STypH, &owner));
                pCard->SetEkvivalencia(pool.GetFullEkvivalencia());
                const int p = anyPosition(rng);
                pCard->SetValue(p, 1);
                cards.push_back(pCard);
                cardPosition.push_back(p);
                pLesson->AddSource(pCard);
            }
            lessons.push_back(pLesson);
        }
        auto* pCollisions = static_cast<CSIntegerSum*>(Track(new CSIntegerSum(STypY, &owner)));
        pCollisions->BindPool(&pool);
        auto addHelpers = [&](int nHelpers, int nPerLesson) {
            std::vector<std::vector<CSInteger*>> members(static_cast<std::size_t>(nHelpers));
            std::uniform_int_distribution<int> anyHelper(0, nHelpers - 1);
            for (CSInteger* pLesson : lessons)
                for (int k = 0; k < nPerLesson; ++k) members[static_cast<std::size_t>(anyHelper(rng))].push_back(pLesson);
            for (const auto& m : members) AddHelper(m, pCollisions);
        };
        const auto scaled = [nLessons](int n) { return std::max(1, n * nLessons / 500); };
        addHelpers(scaled(kTeachers), 1);
        addHelpers(scaled(kClasses), 1);
        addHelpers(scaled(kRooms), 1);
    }

    std::int64_t ChangeSteps() const {
        std::int64_t n = 0;
        for (const CSInteger* p : all) n += p->m_nChangeCount;
        return n;
    }
};

void BM_MoveCards(benchmark::State& state) {
    SchoolNetwork net(static_cast<int>(state.range(0)), 42);
    const bool bJit = state.range(1) != 0;
    CAlgoritmusBase alg(&net.pool);
    alg.m_pJitCompiler = GetProcessJitCompiler();
    alg.m_nJit = 0;
    if (const char* pLimit = std::getenv("PUX_BENCH_LISTENERS")) alg.m_nEngine_JitCompileCountListeners = std::atoi(pLimit);
    if (bJit && !alg.m_pJitCompiler) {
        state.SkipWithError("no code generator on this build or processor");
        return;
    }
    for (CSInteger* p : net.all) p->SetAlgoritmus(&alg);
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<int> anyCard(0, static_cast<int>(net.cards.size()) - 1);
    std::uniform_int_distribution<int> anyPosition(0, net.pool.GetPositionCount() - 1);
    // Pre-drawn moves keep the random generator out of the measured loop.
    std::vector<std::pair<int, int>> moves(4096);
    for (auto& m : moves) m = {anyCard(rng), anyPosition(rng)};
    auto move = [&net](const std::pair<int, int>& m) {
        CSInteger* pCard = net.cards[static_cast<std::size_t>(m.first)];
        int& nFrom = net.cardPosition[static_cast<std::size_t>(m.first)];
        pCard->ApplyChange(pCard->GetClassOf(nFrom), -1);
        pCard->ApplyChange(pCard->GetClassOf(m.second), 1);
        nFrom = m.second;
    };
    // Changes per move, interpreted, over a few rounds of the moves.
    const std::int64_t nStepsBefore = net.ChangeSteps();
    constexpr int kCountRounds = 4;
    for (int r = 0; r < kCountRounds; ++r)
        for (const auto& m : moves) move(m);
    const double dChangesPerMove =
        static_cast<double>(net.ChangeSteps() - nStepsBefore) / static_cast<double>(kCountRounds * moves.size());
    // Warm-up: every node that is hot enough gets compiled.
    alg.m_nJit = static_cast<int>(state.range(1));
    const auto warmStart = std::chrono::steady_clock::now();
    for (int r = 0; r < 8; ++r)
        for (const auto& m : moves) move(m);
    const double dWarmMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - warmStart).count();
    std::int64_t nMoves = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        move(moves[i++ & (moves.size() - 1)]);
        ++nMoves;
    }
    std::int64_t nCompiled = 0;
    for (const CSInteger* p : net.all) nCompiled += p->m_pJitCode != nullptr;
    state.counters["moves/s"] = benchmark::Counter(static_cast<double>(nMoves), benchmark::Counter::kIsRate);
    state.counters["changes/s"] =
        benchmark::Counter(static_cast<double>(nMoves) * dChangesPerMove, benchmark::Counter::kIsRate);
    state.counters["changes/move"] = dChangesPerMove;
    state.counters["nodes"] = static_cast<double>(net.all.size());
    state.counters["compiled"] = static_cast<double>(nCompiled);
    state.counters["warm-up ms"] = dWarmMs;
    state.counters["code KiB"] = alg.m_pJitCompiler ? static_cast<double>(alg.m_pJitCompiler->GetAllocatedSize()) / 1024.0 : 0.0;
}
// 500 lessons is the school this is about; 50 shows the same network when it fits in the caches.
BENCHMARK(BM_MoveCards)
    ->ArgNames({"lessons", "jit"})
    ->Args({500, 0})
    ->Args({500, 1})
    ->Args({500, 2})
    ->Args({50, 0})
    ->Args({50, 1})
    ->Args({50, 2});

}  // namespace

BENCHMARK_MAIN();
