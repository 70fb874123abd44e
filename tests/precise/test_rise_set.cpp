#include <gtest/gtest.h>

#include <cmath>

#include "precise/rise_set.h"
#include "precise/site.h"
#include "tests/precise/reference_table.h"

namespace kelvarix::precise {
namespace {

constexpr double kDay = 86400.0;

// Sunrise, sunset, twilight and moonrise, moonset against the same
// definitions root-found on astropy's altitudes
// (data/reference/rise_set.csv: 60 S to 65 N, both sides of longitude 180,
// 1900 to 2100, with nights that have no event). They agree to 0.3 s;
// held to 2 s, which admits astropy's few arcseconds on the Sun's place
// (see test_sun_moon.cpp) where the Sun crosses slowly at high latitude.
TEST(RiseSet, MatchesAstropy) {
    constexpr double kTolerance = 2.0;  // seconds
    testing::ReferenceTable table("rise_set.csv");
    for (const testing::ReferenceRow& row : table.rows()) {
        SCOPED_TRACE(row.describe());
        Observatory site{row.number("lat"), row.number("lon"), row.number("elev")};
        double night = row.number("jd_night");
        RiseSetEvents events = row.text("body") == "sun" ? sunEvents(night, site, row.number("altitude"))
                                                         : moonEvents(night, site);
        for (auto [mine, expected] : {std::pair{events.rise, row.number("rise")},
                                      std::pair{events.set, row.number("set")}}) {
            ASSERT_EQ(std::isnan(mine), std::isnan(expected)) << mine << " " << expected;
            if (!std::isnan(mine)) {
                EXPECT_NEAR((mine - expected) * kDay, 0.0, kTolerance);
            }
        }
    }
}

TEST(RiseSet, EventsLieInTheirWindows) {
    const Observatory sites[] = {{49.2, 20.2, 1778.0}, {-29.26, -70.73, 2400.0}, {52.0, -179.8, 20.0}};
    for (const Observatory& site : sites)
        for (double night = 2460700.4; night < 2460730; night += 3.1) {
            RiseSetEvents sun = sunEvents(night, site);
            EXPECT_GT(sun.set, night - 1.0);
            EXPECT_LE(sun.set, night);
            EXPECT_GT(sun.rise, night);
            EXPECT_LE(sun.rise, night + 1.0);
            RiseSetEvents moon = moonEvents(night, site);
            for (double t : {moon.rise, moon.set}) {
                if (!std::isnan(t)) {
                    EXPECT_LE(std::fabs(t - night), 0.5);
                }
            }
        }
}

}  // namespace
}  // namespace kelvarix::precise
