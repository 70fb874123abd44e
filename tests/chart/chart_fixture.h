#pragma once
// A synthetic night for the chart's tests: the worked night's grids (site
// longitude 20, 1 June 2020, 12 hours) with made-up altitudes, so the chart is
// tested without the astronomy behind it.
#include <string>
#include <vector>

#include "catalogue/ephemeris.h"
#include "catalogue/night_window.h"
#include "catalogue/star.h"

namespace kelvarix::testing {

struct ChartNight {
    NightWindow night;
    SunRecord sun;
    MoonRecord moon;
};

// Sun lowest (-20) in the middle of the night; Moon from -15 up to 45 and
// down again; faza as given.
ChartNight chartNight(double faza = 0.25);

// A star at altitude level ± 4 through the night with a primary minimum at
// grid point 36 and a secondary one at grid point 54, each with a 7-point
// eclipse track.
Star chartStar(const NightWindow& night, const std::string& name, const std::string& typ, double level);

// count stars of type "EA", levels 25, 33, 41, 49, 57, 65, then again.
std::vector<Star> chartStars(const NightWindow& night, int count);

}  // namespace kelvarix::testing
