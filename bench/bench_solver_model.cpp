// The generator built over the generated school of realistic size (30 classes, 60
// teachers, 40 rooms, 600 lessons); its constructor builds the whole solver model. The
// peak memory of the process is printed at the end (VmHWM).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "GeneratorBench.h"
#include "engine/model/CAlgoritmus.h"
#include "fixtures/SchoolGenerator.h"
#include "model/CRok.h"

namespace {

CRok& SolverBenchSchool() {
    static const std::unique_ptr<CRok> s_school = GenerateSchool(SSchoolSize{});
    return *s_school;
}

void BM_BuildSolverModel(benchmark::State& state) {
    CRok& rok = SolverBenchSchool();
    long nHelpers = 0;
    for (auto _ : state) {
        CAlgoritmus alg(&rok, "", false, nullptr, false, &generator_bench::QuietHost());
        nHelpers = alg.m_lstAllHelpers.GetCount();
        benchmark::DoNotOptimize(nHelpers);
    }
    state.counters["helpers"] = static_cast<double>(nHelpers);
    state.counters["peak_MiB"] = static_cast<double>(generator_bench::PeakKb()) / 1024.0;
}
BENCHMARK(BM_BuildSolverModel)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("peak memory (VmHWM): %.1f MiB\n", static_cast<double>(generator_bench::PeakKb()) / 1024.0);
    return 0;
}
