#include <gtest/gtest.h>

#include <cmath>

#include "precise/moon_phase.h"
#include "precise/sun_moon.h"
#include "tests/precise/reference_table.h"

namespace kelvarix::precise {
namespace {

constexpr double kDay = 86400.0;

// New and full Moon against the same definition root-found on astropy's
// GeocentricTrueEcliptic longitudes (data/reference/moon_phase.csv,
// 1900..2100). Goal: 2 min. They agree to 0.1 s as a rule and to 2 s at
// worst; held to 15 s, which admits astropy's few arcseconds on the Sun's
// place (see test_sun_moon.cpp) at the Moon's 0.5"/s.
TEST(MoonPhase, MatchesAstropy) {
    constexpr double kTolerance = 15.0;  // seconds
    testing::ReferenceTable table("moon_phase.csv");
    for (const testing::ReferenceRow& row : table.rows()) {
        SCOPED_TRACE(row.describe());
        double jd = row.number("jd");
        double last = lastNewMoon(jd);
        EXPECT_NEAR((last - row.number("last_new")) * kDay, 0.0, kTolerance);
        EXPECT_NEAR((nextNewMoon(jd) - row.number("next_new")) * kDay, 0.0, kTolerance);
        EXPECT_NEAR((fullMoonAfter(last) - row.number("full")) * kDay, 0.0, kTolerance);
    }
}

TEST(MoonPhase, AtANewMoonItIsTheLastAndTheNextIsALunationOn) {
    for (double jd : {2415030.0, 2451550.1, 2460700.0, 2488080.0}) {
        double n = lastNewMoon(jd);
        EXPECT_LE(n, jd);
        EXPECT_NEAR(lastNewMoon(n), n, 1e-5);
        double next = nextNewMoon(n);
        EXPECT_GT(next, n + 29.2);
        EXPECT_LT(next, n + 29.9);
        EXPECT_NEAR(nextNewMoon(n - 1e-3), n, 1e-5);
        // New and full Moon show the phase they are named for.
        EXPECT_LT(moonIlluminatedFraction(n), 0.01);
        EXPECT_GT(moonIlluminatedFraction(fullMoonAfter(n)), 0.99);
    }
}

TEST(MoonPhase, LongitudeDifferenceIsZeroAtNewAndHalfATurnAtFull) {
    double n = lastNewMoon(2460700.0);
    double d = moonSunLongitudeDifference(n);
    EXPECT_NEAR(std::min(d, 360.0 - d), 0.0, 1e-4);
    EXPECT_NEAR(moonSunLongitudeDifference(fullMoonAfter(n)), 180.0, 1e-4);
}

}  // namespace
}  // namespace kelvarix::precise
