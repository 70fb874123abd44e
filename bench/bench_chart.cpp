// The chart's page change with a big catalogue: the window is built
// off-screen through its public interface, as menu 1 builds it, and each
// round turns one page (computing the page's star nights, drawing,
// replotting).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <sstream>

#include "bench/bench_data.h"
#include "catalogue/catalogue_reader.h"
#include "night/standard_night.h"
#include "night/night_window.h"
#include "night/star_night.h"
#include "chart/chart_scheme.h"
#include "chart/chart_window.h"
#include "chart/display.h"
#include "common/files.h"

namespace kelvarix::bench {
namespace {

void BM_ChartPageChange(benchmark::State& state) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ensureChartApplication();
    std::string path = cataloguePath(state.range(0));
    const Catalogue stars = loadCatalogue(path);
    Observatory site{49.0, 20.0, 300.0};
    NightWindow night = makeNightWindow(2459002.0, site.lon, 12);
    // As menu 1: every star's minima checked first, the Sun and the Moon,
    // then the chart computes each page's star nights as it turns to it.
    checkMinima(stars);
    SunRecord sun = computeSun(night, site);
    MoonRecord moon = computeMoon(night, site);

    std::istringstream in;
    std::ostringstream out;
    Console console(in, out);
    auto window = std::make_unique<ChartWindow>(console, stars, night, sun, moon, chartScheme(false),
                                                [sky = makeNightSky(night, site)](StarList page) {
                                                    return computeStarNights(page, sky);
                                                });
    for (auto _ : state) {
        window->pageForward();
        state.PauseTiming();
        out.str("");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ChartPageChange)
    ->Arg(1000000)
#ifdef KELVARIX_BENCH_HUGE
    ->Arg(10000000)
#endif
    ->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
}  // namespace kelvarix::bench
