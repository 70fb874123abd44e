#pragma once
// A night for the chart's tests: the worked night's grids (site longitude 20,
// 1 June 2020, 12 hours) with made-up Sun and Moon altitudes. The stars'
// nights are computed as the chart computes them, for a site at the north
// pole: there a star stands at its declination all night, so each curve is
// a level line at a height the test chooses, and the minima fall where the
// light elements put them.
#include <string>
#include <vector>

#include "night/standard_night.h"
#include "night/night_window.h"
#include "night/star_night.h"
#include "tests/support/owned_stars.h"

namespace kelvarix::testing {

struct ChartNight {
    NightWindow night;
    SunRecord sun;
    MoonRecord moon;
    NightSky sky;           // latitude 90, longitude 20
    StarNightsOf nightsOf;  // the nights of stars under sky
};

// Sun lowest (-20) in the middle of the night; Moon from -15 up to 45 and
// down again; faza as given.
ChartNight chartNight(double faza = 0.25);

// A star at altitude `level` (degrees) all night, with a primary minimum at
// grid point 4 and a secondary one at grid point 68 of night.jd, and no
// other within half a day of midnight; each eclipse lasts 0.1 period.
OwnedStar chartStar(const NightWindow& night, const std::string& name, const std::string& typ, double level);

// count stars of type "EA", levels 25, 33, 41, 49, 57, 65, then again.
std::vector<OwnedStar> chartStars(const NightWindow& night, int count);

}  // namespace kelvarix::testing
