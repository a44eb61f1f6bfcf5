// The whole solver model built by the generator's constructor (helpers, the class
// block and lunch network, constraints, the document's values, prepared checks) over
// the bundled demo school and over the generated school of 600 lessons (also with 200
// advanced relationships of mixed types), headless. The
// peak memory of the process is printed at the end (VmHWM); run one benchmark per
// process (--benchmark_filter) for the peak of each school alone.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "GeneratorBench.h"
#include "document/CPuxDoc.h"
#include "engine/constraints/AdvancedRelationConstraints.h"
#include "engine/expressions/CHelper.h"
#include "engine/model/CAlgoritmus.h"
#include "fixtures/RelationGenerator.h"
#include "fixtures/SchoolGenerator.h"
#include "model/CRok.h"
#include "platform/FileUtil.h"

namespace {

void ModelBuildBenchRun(benchmark::State& state, CRok& rok) {
    long nHelpers = 0;
    for (auto _ : state) {
        CAlgoritmus alg(&rok, "", false, nullptr, false, &generator_bench::QuietHost());
        nHelpers = alg.m_lstAllHelpers.GetCount();
        benchmark::DoNotOptimize(nHelpers);
    }
    state.counters["helpers"] = static_cast<double>(nHelpers);
    state.counters["lessons"] = static_cast<double>(rok.m_lstHodiny.GetCount());
    state.counters["peak_MiB"] = static_cast<double>(generator_bench::PeakKb()) / 1024.0;
}

void BM_ModelBuildDemo(benchmark::State& state) {
    static CPuxDoc s_doc;
    static const bool s_bRead = s_doc.ReadDocumentFile((GetProgramDataFolder() / "demos" / "demo.pux").string());
    if (!s_bRead || !s_doc.m_pRok) {
        state.SkipWithError("the demo school could not be read");
        return;
    }
    ModelBuildBenchRun(state, *s_doc.m_pRok);
}
BENCHMARK(BM_ModelBuildDemo)->Unit(benchmark::kMillisecond);

void BM_ModelBuildGenerated600(benchmark::State& state) {
    static const std::unique_ptr<CRok> s_school = GenerateSchool(SSchoolSize{});
    ModelBuildBenchRun(state, *s_school);
}
BENCHMARK(BM_ModelBuildGenerated600)->Unit(benchmark::kMillisecond);

/// The 600-lesson school with 200 advanced relationships of mixed rule types and scopes.
void BM_ModelBuildGenerated600Relations(benchmark::State& state) {
    static const std::unique_ptr<CRok> s_school = [] {
        std::unique_ptr<CRok> pRok = GenerateSchool(SSchoolSize{});
        AddAdvancedRelations(*pRok, 200, 1);
        return pRok;
    }();
    long nRelationConstraints = 0;
    long nRelationChecks = 0;
    for (auto _ : state) {
        CAlgoritmus alg(&*s_school, "", false, nullptr, false, &generator_bench::QuietHost());
        nRelationConstraints = 0;
        nRelationChecks = 0;
        for (CObject* p : alg.m_lstAllHelpers)
            if (auto* pHelper = DynamicDowncast<CHelper>(p))
                for (CObject* q : pHelper->m_Podmienky)
                    if (auto* pPodm = DynamicDowncast<CPodmVztahAdv2>(q)) {
                        ++nRelationConstraints;
                        nRelationChecks += pPodm->m_lstChecks.GetCount();
                    }
        benchmark::DoNotOptimize(nRelationConstraints);
    }
    state.counters["relations"] = static_cast<double>(s_school->m_lstVztahyAdv.GetCount());
    state.counters["relation_constraints"] = static_cast<double>(nRelationConstraints);
    state.counters["relation_checks"] = static_cast<double>(nRelationChecks);
    state.counters["peak_MiB"] = static_cast<double>(generator_bench::PeakKb()) / 1024.0;
}
BENCHMARK(BM_ModelBuildGenerated600Relations)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("peak memory (VmHWM): %.1f MiB\n", static_cast<double>(generator_bench::PeakKb()) / 1024.0);
    return 0;
}
