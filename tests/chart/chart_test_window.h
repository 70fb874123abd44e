#pragma once
// A chart window over the test night, drawn off-screen, with its console
// output captured.
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include "chart/chart_scheme.h"
#include "chart/chart_window.h"
#include "chart/display.h"
#include "tests/chart/chart_fixture.h"

namespace kelvarix::testing {

struct ChartUnderTest {
    explicit ChartUnderTest(const std::vector<OwnedStar>& catalogue, bool dark = false, double faza = 0.25)
        : data(chartNight(faza)), stars(catalogueOf(catalogue)) {
        ensureChartApplication();
        window = std::make_unique<ChartWindow>(console, stars, data.night, data.sun, data.moon,
                                               chartScheme(dark), data.nightsOf);
    }

    // The console output so far, which is then forgotten.
    std::string takeOutput() {
        std::string text = out.str();
        out.str("");
        return text;
    }

    // What the chart is to draw for star s of the catalogue.
    StarNight nightOf(std::size_t s) const { return computeStarNight(stars[s], data.sky); }

    ChartNight data;
    Catalogue stars;
    std::istringstream in;
    std::ostringstream out;
    Console console{in, out};
    std::unique_ptr<ChartWindow> window;
};

}  // namespace kelvarix::testing
