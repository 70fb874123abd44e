#include <gtest/gtest.h>

#include <erfa.h>
#include <erfam.h>

#include "precise/star_sky.h"
#include "tests/precise/reference_table.h"

namespace kelvarix::precise {
namespace {

// Refracted altitudes against astropy's AltAz with the same atmosphere
// (data/reference/star_altitude.csv: altitudes above 5 deg, sites from 60 S
// to 65 N and near longitude 180, 1900 to 2100). Goal: 1'. They agree to
// 0.2"; held to 1" so that a lost correction (aberration is 20") shows.
TEST(StarAltitude, MatchesAstropyAltAz) {
    constexpr double kTolerance = 1.0 / 3600.0;  // degrees
    testing::ReferenceTable table("star_altitude.csv");
    for (const testing::ReferenceRow& row : table.rows()) {
        Observatory site{row.number("lat"), row.number("lon"), row.number("elev")};
        PreciseSky sky = makePreciseSky(row.number("jd_night"), site);
        StarPlace place = starPlace(sky, row.number("ra"), row.number("de"));
        HorizontalPlace seen = horizontal(sky, place, row.number("jd_ut"));
        EXPECT_NEAR(seen.altitudeDeg, row.number("alt"), kTolerance) << row.describe();
        EXPECT_NEAR(altitude(sky, place, row.number("jd_ut")), seen.altitudeDeg, 0.0);
    }
}

// The night frame against ERFA's complete transformation made afresh at
// each instant (eraAtco13, UTC with UT1 - UTC = 0, within the leap-second
// era): what freezing the ICRS -> CIRS stage for 12 h costs.
TEST(StarAltitude, NightFrameCostsUnderHalfAnArcsecond) {
    constexpr double kTolerance = 0.5 / 3600.0;  // degrees
    const Observatory sites[] = {{65.0, 25.5, 15.0}, {-33.9, 18.4, 40.0}, {19.8, -155.5, 4205.0}};
    const double stars[][2] = {{279.23, 38.78}, {101.29, -16.72}, {47.04, 40.96}, {95.99, -52.70}};
    const double nights[] = {2455000.4, 2459215.9};
    for (const Observatory& site : sites)
        for (double night : nights) {
            PreciseSky sky = makePreciseSky(night, site);
            double pressure = standardPressureHpa(site.elev);
            for (const auto& star : stars) {
                StarPlace place = starPlace(sky, star[0], star[1]);
                for (double dt : {-0.5, -0.3, -0.1, 0.0, 0.2, 0.4, 0.5}) {
                    double aob, zob, hob, dob, rob, eo;
                    eraAtco13(star[0] / ERFA_DR2D, star[1] / ERFA_DR2D, 0, 0, 0, 0, night + dt, 0.0, 0.0,
                              site.lon / ERFA_DR2D, site.lat / ERFA_DR2D, site.elev,
                              0, 0, pressure, kAirTemperatureC, kRelativeHumidity, kWavelengthUm, &aob, &zob,
                              &hob, &dob, &rob, &eo);
                    if (90.0 - zob * ERFA_DR2D < 5.0) continue;
                    EXPECT_NEAR(altitude(sky, place, night + dt), 90.0 - zob * ERFA_DR2D, kTolerance)
                        << "site " << site.lat << " night " << night << " star " << star[0]
                        << " dt " << dt;
                }
            }
        }
}

TEST(StandardPressure, BarometricFormula) {
    EXPECT_DOUBLE_EQ(standardPressureHpa(0.0), 1013.25);
    EXPECT_NEAR(standardPressureHpa(4205.0), 615.5, 0.1);  // Mauna Kea, measured about 615
}

}  // namespace
}  // namespace kelvarix::precise
