#include "tests/chart/chart_fixture.h"

#include <cmath>
#include <numbers>

namespace kelvarix::testing {

ChartNight chartNight(double faza) {
    ChartNight c;
    c.night.jd0 = 2459002.0;
    c.night.jd_night0 = 2459002.5;
    c.night.jd_night = 2459002.5 - 20.0 / 15.0 / 24.0;
    double start = c.night.jd_night - 0.25;
    for (int k = 0; k < 72; ++k) c.night.jd.push_back(start + k / 144.0);
    for (int k = 0; k < 720; ++k) c.night.jd_sun.push_back(start + k / 1440.0);

    for (int k = 0; k < 720; ++k) c.sun.alt.push_back(15 - 35 * std::sin(std::numbers::pi * k / 719.0));
    for (int k = 0; k < 72; ++k) c.moon.alt.push_back(60 * std::sin(std::numbers::pi * k / 71.0) - 15);
    c.moon.faza = faza;
    c.sky = makeNightSky(c.night, Observatory{90, 20, 0});
    c.nightsOf = [sky = c.sky](StarList stars) { return computeStarNights(stars, sky); };
    return c;
}

OwnedStar chartStar(const NightWindow& night, const std::string& name, const std::string& typ, double level) {
    // Minima every 64 grid steps (half the period), the primary at step 4:
    // the ones before and after the pair lie more than half a day from
    // midnight (step 36).
    const double period = 128 / 144.0;
    return {name, 0, level, night.jd[4], period, 0.1, "info of " + name, typ};
}

std::vector<OwnedStar> chartStars(const NightWindow& night, int count) {
    std::vector<OwnedStar> stars;
    for (int i = 0; i < count; ++i)
        stars.push_back(chartStar(night, "Star " + std::to_string(i), "EA", 25 + 8 * (i % 6)));
    return stars;
}

}  // namespace kelvarix::testing
