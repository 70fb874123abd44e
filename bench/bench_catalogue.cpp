// The library's own work on big catalogues: loading and one night's minima,
// each timed on fresh memory as the program meets it.
#include <benchmark/benchmark.h>

#include "night/night_window.h"
#include "bench/bench_data.h"
#include "catalogue/catalogue_reader.h"
#include "night/standard_night.h"
#include "night/star_night.h"
#include "common/files.h"

namespace kelvarix::bench {
namespace {

// Reading the file and parsing it; freeing the stars is not timed (the
// program never frees them).
void BM_LoadCatalogue(benchmark::State& state) {
    std::string path = cataloguePath(state.range(0));
    for (auto _ : state) {
        Catalogue stars = loadCatalogue(path);
        benchmark::DoNotOptimize(stars.size());
        state.PauseTiming();
        stars = {};
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadCatalogue)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Menu 1's work before the window opens: every star's minima checked, then
// the Sun and the Moon, for 1 June 2020 at lat 49, lon 20.
void BM_NightMinima(benchmark::State& state) {
    std::string path = cataloguePath(state.range(0));
    const Catalogue stars = loadCatalogue(path);
    Observatory site{49.0, 20.0, 300.0};
    NightWindow night = makeNightWindow(2459002.0, site.lon, 12);
    for (auto _ : state) {
        checkMinima(stars);
        SunRecord sun = computeSun(night, site);
        MoonRecord moon = computeMoon(night, site);
        benchmark::DoNotOptimize(sun.rise);
        benchmark::DoNotOptimize(moon.rise);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NightMinima)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Menu 2's own computation: the minima between sunset and sunrise of every
// star, without storing them in the stars.
void BM_NightListMinima(benchmark::State& state) {
    std::string path = cataloguePath(state.range(0));
    const Catalogue stars = loadCatalogue(path);
    Observatory site{49.0, 20.0, 300.0};
    NightWindow night = makeNightWindow(2459002.0, site.lon, 12);
    SunRecord sun = computeSun(night, site);
    for (auto _ : state) {
        NightMinima minima = minimaBetween(
            stars, night, site, night.jd_night0 - 1 + sun.set / 24, night.jd_night0 + sun.rise / 24);
        benchmark::DoNotOptimize(minima.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NightListMinima)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvarix::bench
