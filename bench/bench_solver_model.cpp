// The generator built over the generated school of realistic size (30 classes, 60
// teachers, 40 rooms, 600 lessons); its constructor builds the whole solver model. The
// peak memory of the process is printed at the end (VmHWM).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "engine/model/CAlgoritmus.h"
#include "engine/model/IGeneratorHost.h"
#include "fixtures/SchoolGenerator.h"
#include "model/CRok.h"

namespace {

CRok& SolverBenchSchool() {
    static const std::unique_ptr<CRok> s_school = GenerateSchool(SSchoolSize{});
    return *s_school;
}

CHeadlessGeneratorHost& SolverBenchHost() {
    static const std::unique_ptr<CHeadlessGeneratorHost> s_host = [] {
        auto host = std::make_unique<CHeadlessGeneratorHost>();
        host->m_strEngineParameters.clear();
        host->m_bSeveralCores = false;
        host->m_nCores = 1;
        host->m_nDeveloperMode = 0;
        return host;
    }();
    return *s_host;
}

/// The process's peak resident memory in kB (VmHWM), -1 when unknown.
long SolverBenchPeakKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

void BM_BuildSolverModel(benchmark::State& state) {
    CRok& rok = SolverBenchSchool();
    long nHelpers = 0;
    for (auto _ : state) {
        CAlgoritmus alg(&rok, "", false, nullptr, false, &SolverBenchHost());
        alg.BuildModel();
        nHelpers = alg.m_lstAllHelpers.GetCount();
        benchmark::DoNotOptimize(nHelpers);
    }
    state.counters["helpers"] = static_cast<double>(nHelpers);
    state.counters["peak_MiB"] = static_cast<double>(SolverBenchPeakKb()) / 1024.0;
}
BENCHMARK(BM_BuildSolverModel)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("peak memory (VmHWM): %.1f MiB\n", static_cast<double>(SolverBenchPeakKb()) / 1024.0);
    return 0;
}
