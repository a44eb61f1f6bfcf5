// Painting the timetable grid: the whole class view of the demo school (every row
// and column in view) through the recording context, which measures text like the
// screen's but draws nothing, so the figure is the grid's own work per frame.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "document/CPuxDoc.h"
#include "platform/CRecordingDC.h"
#include "views/CTriedyView.h"

namespace {

void BM_GridPaintDemoClasses(benchmark::State& state) {
    const char* pszData = std::getenv("PUX_DATA_DIR");
    const auto path = std::filesystem::path(pszData ? pszData : "data") / "demos" / "demo.pux";
    CPuxDoc doc;
    if (!doc.ReadDocumentFile(path.string())) {
        state.SkipWithError("demo school not found (set PUX_DATA_DIR)");
        return;
    }
    CTriedyView view;
    view.Create(nullptr, CRect(0, 0, 1200, 740), 1000);
    view.OnInitialUpdate(&doc);
    CRecordingDC dc(CSize(1200, 740));
    for (auto _ : state) {
        dc.ClearEntries();
        view.OnDraw(dc);
        benchmark::DoNotOptimize(dc.GetEntries().size());
    }
    state.counters["rows"] = view.m_rows.GetCount();
    state.counters["columns"] = view.m_design.GetCount();
    view.Detach();
}
BENCHMARK(BM_GridPaintDemoClasses)->Unit(benchmark::kMillisecond);


}  // namespace
BENCHMARK_MAIN();
