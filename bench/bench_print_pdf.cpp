// Printing the demo school's 25 class timetables to a PDF file, as a user does on the
// command line: "pux demo.pux --print-pdf OUT.pdf --report 0" (start-up, loading the file,
// counting, laying out and drawing every page through the Qt print host, writing the file;
// the same drawing as the preview and the printer).
//
//   PUX_DATA_DIR=data build/ci/bench/bench_print_pdf
//
// Goal: under 2 s at -O2 for the 25 pages.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

void BM_PrintDemoClassesToPdf(benchmark::State& state) {
    const char* pszData = std::getenv("PUX_DATA_DIR");
    const auto demo = std::filesystem::path(pszData ? pszData : "data") / "demos" / "demo.pux";
    if (!std::filesystem::exists(demo)) {
        state.SkipWithError("demo school not found (set PUX_DATA_DIR)");
        return;
    }
    const auto dir = std::filesystem::temp_directory_path() / "bench_print_pdf";
    std::filesystem::create_directories(dir);
    const auto pdf = dir / "classes.pdf";
    // Its own settings folder: the run changes nothing of the user's.
    const std::string command = "cd '" + dir.string() + "' && PUX_CONFIG_HOME='" + (dir / "config").string() +
                                "' '" PUX_PROGRAM "' '" + std::filesystem::absolute(demo).string() + "' --print-pdf '" +
                                pdf.string() + "' --report 0 >/dev/null 2>&1";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("pux --print-pdf failed");
            return;
        }
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(pdf));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrintDemoClassesToPdf)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
BENCHMARK_MAIN();
