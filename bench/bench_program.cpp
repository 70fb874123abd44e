// The real program end to end, start-up included: wall time and peak memory
// of whole menu actions on big catalogues.
#include <benchmark/benchmark.h>
#include <algorithm>

#include "bench/bench_data.h"
#include "tests/support/run_program.h"

namespace kelvarix::bench {
namespace {

using kelvarix::testing::TempDir;

// Runs kelvarix on the catalogue with the answers; reports the child's peak
// resident memory as a counter.
void runAction(benchmark::State& state, long stars, const std::string& answers) {
    TempDir dir;
    dir.write("conf.dat", kelvarix::testing::kDefaultConf);
    std::string path = cataloguePath(stars);
    long peakKiB = 0;
    for (auto _ : state) {
        auto result = kelvarix::testing::runProgram(KELVARIX_BINARY, {path}, dir.path(), answers, 600);
        if (result.status != 0) {
            state.SkipWithError(("kelvarix failed: " + result.err).c_str());
            return;
        }
        peakKiB = std::max(peakKiB, result.peakKiB);
    }
    state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024.0;
}

// Menu 2 for 1 June 2020: defaults, output to a file.
void BM_NightListToFile(benchmark::State& state) {
    runAction(state, state.range(0), "2\nn\ny\n1.6.2020\n\n\nf\n5\n");
}
BENCHMARK(BM_NightListToFile)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Menu 3 with "*": every star searched with the default limits, one file each.
void BM_AllStarsSearch(benchmark::State& state) {
    runAction(state, state.range(0), "3\nn\ny\n1.6.2020\n*\n\n\n\n\n5\n");
}
BENCHMARK(BM_AllStarsSearch)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Start-up alone: conf.dat, the catalogue and the menu, then "5".
void BM_StartAndQuit(benchmark::State& state) { runAction(state, state.range(0), "5\n"); }
BENCHMARK(BM_StartAndQuit)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace kelvarix::bench
