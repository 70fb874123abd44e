// The real program end to end, start-up included: wall time and peak memory
// of whole menu actions on big catalogues, and the floor they are measured
// against.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>

#include "bench/bench_data.h"
#include "bench/floor.h"
#include "tests/support/run_program.h"

namespace kelvarix::bench {
namespace {

using kelvarix::testing::TempDir;

double secondsOf(const std::function<void()>& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The catalogue mapped and its numbers parsed on all cores, nothing kept:
// what any program reading the file must spend at least.
void BM_Floor(benchmark::State& state) {
    std::string path = cataloguePath(state.range(0));
    FloorResult result;
    for (auto _ : state) {
        result = parseFloor(path);
        benchmark::DoNotOptimize(result.checksum);
    }
    if (result.stars != static_cast<std::size_t>(state.range(0))) {
        state.SkipWithError(("the floor found " + std::to_string(result.stars) + " stars").c_str());
        return;
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_Floor)
    ->Arg(1000000)
#ifdef KELVARIX_BENCH_HUGE
    ->Arg(10000000)
#endif
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// What each round finds in output/.
enum class Reports {
    none,         // nothing: the round's reports are new files, as a night listed once
    lastRounds,   // the reports of the round before, which the round's replace
};

// Runs kelvarix on the catalogue at `path` with the answers; reports the
// child's peak resident memory, and the wall time as a multiple of the
// floor's on the same file (x_floor). Each round parses the floor, untimed,
// right before the program, so that both meet the same load on a shared
// machine; the fastest of three parses counts, as the first one also wakes
// the worker threads, asleep while the program ran.
//
// A report that replaces the round before's waits, in the rename, for the
// system to drop that file, and on ext4 for its writing to the disk (which
// the rename of the round before started) to end: a cost of the disk, met
// by runs seconds apart, not by a user's. Unless asked otherwise, the round
// before's reports are removed, untimed.
void runProgram(benchmark::State& state, const std::string& path, const std::vector<std::string>& args,
                const std::string& answers, Reports reports = Reports::none) {
    TempDir dir;
    dir.write("conf.dat", kelvarix::testing::kDefaultConf);
    long peakKiB = 0;
    double floorSeconds = 0;
    double programSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        double fastest = 1e300;
        for (int parse = 0; parse < 3; ++parse)
            fastest = std::min(fastest, secondsOf([&] { benchmark::DoNotOptimize(parseFloor(path).checksum); }));
        floorSeconds += fastest;
        if (reports == Reports::none) std::filesystem::remove_all(dir.file("output"));
        state.ResumeTiming();
        kelvarix::testing::RunResult result;
        programSeconds += secondsOf([&] {
            result = kelvarix::testing::runProgram(KELVARIX_BINARY, args, dir.path(), answers, 600);
        });
        if (result.status != 0) {
            state.SkipWithError(("kelvarix failed: " + result.err).c_str());
            return;
        }
        peakKiB = std::max(peakKiB, result.peakKiB);
    }
    state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024.0;
    state.counters["floor_ms"] = floorSeconds * 1000.0 / static_cast<double>(state.iterations());
    state.counters["x_floor"] = programSeconds / floorSeconds;
}

// Runs the menu on the catalogue at `path` with the answers.
void runAction(benchmark::State& state, const std::string& path, const std::string& answers,
               Reports reports = Reports::none) {
    runProgram(state, path, {path}, answers, reports);
}

// Menu 2 for 1 June 2020: defaults, output to a file.
constexpr const char* kNightListToFile = "2\nn\ny\n1.6.2020\n\n\nf\n5\n";

void BM_NightListToFile(benchmark::State& state) {
    runAction(state, cataloguePath(state.range(0)), kNightListToFile);
}
BENCHMARK(BM_NightListToFile)
    ->Arg(100000)
    ->Arg(1000000)
#ifdef KELVARIX_BENCH_HUGE
    ->Arg(10000000)
#endif
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The same replacing the round before's list (see runAction).
void BM_NightListToFileAgain(benchmark::State& state) {
    runAction(state, cataloguePath(state.range(0)), kNightListToFile, Reports::lastRounds);
}
BENCHMARK(BM_NightListToFileAgain)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The same on stars that are all above the default 20 degrees all night
// with a period of 0.05 days: about 14 minima each, 13.8 million lines and
// 805 MB for a million stars.
void BM_NightListToFileCircumpolar(benchmark::State& state) {
    runAction(state, circumpolarPath(state.range(0)), kNightListToFile);
}
BENCHMARK(BM_NightListToFileCircumpolar)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The night command for the same night into a file, in each format:
// text (0), CSV (1), JSON (2), iCalendar (3). The text is the file menu 2
// writes; the exports also compute the Sun, the Moon and the star's
// altitudes at every minimum.
void BM_NightCommandToFileCircumpolar(benchmark::State& state) {
    static const char* const kFormats[] = {"text", "csv", "json", "ics"};
    const std::string path = circumpolarPath(state.range(0));
    runProgram(state, path,
               {"night", "1.6.2020", "--format", kFormats[state.range(1)], "-o", "output/night.out", path}, "");
}
BENCHMARK(BM_NightCommandToFileCircumpolar)
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Args({1000000, 2})
    ->Args({1000000, 3})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Menu 3 with "*": every star searched with the default limits, one file each.
void BM_AllStarsSearch(benchmark::State& state) {
    runAction(state, cataloguePath(state.range(0)), "3\nn\ny\n1.6.2020\n*\n\n\n\n\n5\n");
}
BENCHMARK(BM_AllStarsSearch)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Start-up alone: conf.dat, the catalogue and the menu, then "5".
void BM_StartAndQuit(benchmark::State& state) {
    runAction(state, cataloguePath(state.range(0)), "5\n");
}
BENCHMARK(BM_StartAndQuit)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace kelvarix::bench
