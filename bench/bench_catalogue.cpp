// The library's own work on big catalogues: loading and one night's minima.
#include <benchmark/benchmark.h>

#include "app/night_window.h"
#include "bench/bench_data.h"
#include "catalogue/catalogue_reader.h"
#include "catalogue/night_sky.h"
#include "common/files.h"

namespace kelvarix::bench {
namespace {

void BM_LoadCatalogue(benchmark::State& state) {
    std::string path = cataloguePath(state.range(0));
    for (auto _ : state) {
        std::vector<Star> stars = readCatalogue(readWholeFile(path), path);
        benchmark::DoNotOptimize(stars.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadCatalogue)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_NightMinima(benchmark::State& state) {
    std::string path = cataloguePath(state.range(0));
    std::vector<Star> stars = readCatalogue(readWholeFile(path), path);
    Observatory site{49.0, 20.0, 300.0};
    NightWindow night = makeNightWindow(2459002.0, site.lon, 12);
    for (auto _ : state) {
        NightSky sky = makeNightSky(night, site);
        for (Star& star : stars) computeStarNight(star, sky, StarParts::minima);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NightMinima)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvarix::bench
