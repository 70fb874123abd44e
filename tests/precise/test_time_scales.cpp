#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "precise/light_time.h"
#include "precise/time_scales.h"
#include "tests/precise/reference_table.h"

namespace kelvarix::precise {
namespace {

constexpr double kDay = 86400.0;

// JD of 0h UT on 1 January of a year (Gregorian, proleptic before 1582).
double januaryFirst(int year) {
    long y = year - 1;
    return 1721425.5 + 365.0 * y + std::floor(y / 4.0) - std::floor(y / 100.0) + std::floor(y / 400.0);
}

TEST(TtMinusUt, LeapSecondEraIsTaiMinusUtcPlus32184) {
    struct Case {
        double jd, seconds;
    };
    const Case cases[] = {
        {2441317.5, 10 + 32.184},       // 1972-01-01, the first value of the table
        {2451544.5, 32 + 32.184},       // 2000-01-01
        {2457754.4999, 36 + 32.184},    // 2016-12-31, before the last leap second
        {2457754.5, 37 + 32.184},       // 2017-01-01
        {2461406.4999, 37 + 32.184},    // 2026-12-31, the era's last day
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(ttMinusUt(c.jd), c.seconds) << c.jd;
}

// Historical values (Morrison & Stephenson 2004 and the observed record, as
// tabulated with the Espenak-Meeus polynomials on the NASA eclipse web
// site), which the polynomials reproduce within a few seconds.
TEST(TtMinusUt, FollowsTheHistoricalRecord) {
    struct Case {
        int year;
        double seconds;
    };
    const Case cases[] = {
        {0, 10580}, {1000, 1570}, {1600, 120}, {1700, 9},  {1800, 14},
        {1900, -3}, {1920, 21.2}, {1950, 29.1}, {1960, 33.2}, {1970, 40.2},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ttMinusUt(januaryFirst(c.year)), c.seconds, std::max(1.0, 0.005 * std::fabs(c.seconds)))
            << c.year;
}

TEST(TtMinusUt, JoinsTheTableWithoutAStep) {
    constexpr double kSecond = 1.0 / kDay;
    for (double join : {kLeapSecondEraStart, kLeapSecondEraEnd})
        EXPECT_NEAR(ttMinusUt(join - kSecond), ttMinusUt(join + kSecond), 0.01) << join;
}

TEST(TtMinusUt, NaNGivesNaN) { EXPECT_TRUE(std::isnan(ttMinusUt(NAN))); }

TEST(TtToUt, InvertsUtToTt) {
    for (double jd : {625307.5, 2415020.3, 2441317.5, 2451545.0, 2457754.7, 2461406.5, 2470000.25, 2488069.5})
        EXPECT_NEAR(ttToUt(utToTt(jd)), jd, 1e-9) << jd;
}

// Geocentric arrival of the light of a catalogue time, against astropy's
// Time.light_travel_time (data/reference/light_time.csv). Goal: 2 s. The
// two agree to 0.1 ms; held to 10 ms, so that a lost TDB - TT or a
// mistaken Delta T shows.
TEST(ObservedUt, MatchesAstropyLightTravelTime) {
    constexpr double kTolerance = 0.01;  // seconds
    testing::ReferenceTable table("light_time.csv");
    for (const testing::ReferenceRow& row : table.rows()) {
        const std::string& name = row.text("system");
        EpochSystem system = name == "jd"    ? EpochSystem::jd
                             : name == "hjd" ? EpochSystem::hjd
                                             : EpochSystem::bjdTdb;
        double ut = observedUt(row.number("t"), system, row.number("ra"), row.number("de"));
        EXPECT_NEAR((ut - row.number("ut")) * kDay, 0.0, kTolerance) << row.describe();
    }
}

}  // namespace
}  // namespace kelvarix::precise
