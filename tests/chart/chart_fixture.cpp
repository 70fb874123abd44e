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

    std::vector<double> sunAlt;
    for (int k = 0; k < 720; ++k) sunAlt.push_back(15 - 35 * std::sin(std::numbers::pi * k / 719.0));
    c.sun.alt = sunAlt;
    for (int k = 0; k < 72; ++k) c.moon.alt.push_back(60 * std::sin(std::numbers::pi * k / 71.0) - 15);
    c.moon.faza = faza;
    return c;
}

Star chartStar(const NightWindow& night, const std::string& name, const std::string& typ, double level) {
    Star star(name, 0, 0, 2459000.0, 1.0, 0.1, "info of " + name, typ);
    auto altitude = [&](double k) { return level + 4 * std::sin(2 * std::numbers::pi * k / 72.0); };
    for (std::size_t k = 0; k < night.jd.size(); ++k) star.alt.push_back(altitude(double(k)));
    int kind = 0;
    for (int at : {36, 54}) {
        star.min.jd.push_back(night.jd[at]);
        star.min.alt.push_back(altitude(at));
        star.min.kind.push_back(kind++);
        std::vector<double> jd, alt;
        for (int k = at - 3; k <= at + 3; ++k) {
            jd.push_back(night.jd[k]);
            alt.push_back(altitude(k));
        }
        star.part.jd.push_back(jd);
        star.part.alt.push_back(alt);
    }
    return star;
}

std::vector<Star> chartStars(const NightWindow& night, int count) {
    std::vector<Star> stars;
    for (int i = 0; i < count; ++i)
        stars.push_back(chartStar(night, "Star " + std::to_string(i), "EA", 25 + 8 * (i % 6)));
    return stars;
}

}  // namespace kelvarix::testing
