// Archive round trip of a generated school of realistic size (30 classes, 60
// teachers, 40 rooms, 600 lessons, ~1500 cards, 800 students with requests).

#include <benchmark/benchmark.h>

#include <memory>

#include "fixtures/SchoolGenerator.h"
#include "model/CRok.h"
#include "platform/CArchive.h"

namespace {

// Built on the first call and shared by both benchmarks; each calls it ahead of its timed loop, so
// generating the school is not measured.
const CRok& School() {
    static const std::unique_ptr<CRok> s_school = GenerateSchool(SSchoolSize{});
    return *s_school;
}

void BM_StoreYear(benchmark::State& state) {
    // Serialize serves both directions and so is not const; the cast is well defined because the
    // school itself was not created const.
    CRok& rok = const_cast<CRok&>(School());
    std::size_t nBytes = 0;
    for (auto _ : state) {
        // A fresh archive per pass keeps nBytes at the size of one stored year.
        CArchive ar;
        rok.Serialize(ar);
        nBytes = ar.GetBuffer().size();
        benchmark::DoNotOptimize(nBytes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * nBytes));
}
BENCHMARK(BM_StoreYear)->Unit(benchmark::kMillisecond);

void BM_LoadYear(benchmark::State& state) {
    CArchive out;
    const_cast<CRok&>(School()).Serialize(out);
    const std::vector<std::uint8_t> bytes = out.GetBuffer();
    for (auto _ : state) {
        // Constructing and destroying the year falls inside the timed loop, so the figure includes
        // both.
        CRok copy;
        CArchive in(bytes);
        copy.Serialize(in);
        benchmark::DoNotOptimize(copy.m_lstKarty.GetCount());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_LoadYear)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
