#include <gtest/gtest.h>

#include <cmath>

#include "precise/sun_moon.h"
#include "tests/precise/reference_table.h"

namespace kelvarix::precise {
namespace {

// Difference of two angles in degrees, wrapped to -180..180.
double angleDifference(double a, double b) {
    double d = a - b;
    return d - 360.0 * std::floor((d + 180.0) / 360.0);
}

// Sun and Moon against astropy's get_body, AltAz (with and without the
// atmosphere), TETE and separation (data/reference/sun_moon.csv). The Moon
// agrees to 0.001"; astropy's Sun carries up to a few arcseconds of light
// deflection by the Sun of its own light (its atciqz applies the
// deflection of a finite-distance source with the source at the Sun's
// centre, where the formula is singular), which the tolerance admits.
TEST(SunMoon, MatchesAstropy) {
    constexpr double kAngle = 6.0 / 3600.0;  // degrees
    constexpr double kDistanceKm = 1.0;
    constexpr double kFraction = 1e-5;
    testing::ReferenceTable table("sun_moon.csv");
    for (const testing::ReferenceRow& row : table.rows()) {
        SCOPED_TRACE(row.describe());
        Observatory site{row.number("lat"), row.number("lon"), row.number("elev")};
        double jd = row.number("jd_ut");
        TopocentricPlace sun = sunTopocentric(jd, site);
        TopocentricPlace moon = moonTopocentric(jd, site);
        EXPECT_NEAR(sun.altitudeDeg, row.number("sun_alt"), kAngle);
        EXPECT_NEAR(sun.geometricAltitudeDeg, row.number("sun_alt_geo"), kAngle);
        EXPECT_NEAR(moon.altitudeDeg, row.number("moon_alt"), kAngle);
        EXPECT_NEAR(moon.geometricAltitudeDeg, row.number("moon_alt_geo"), kAngle);
        // Azimuth is undefined at the zenith; scale its error by cos(alt).
        EXPECT_NEAR(angleDifference(sun.azimuthDeg, row.number("sun_az")) * std::cos(sun.altitudeDeg / 57.29578),
                    0.0, kAngle);
        EXPECT_NEAR(angleDifference(moon.azimuthDeg, row.number("moon_az")) *
                        std::cos(moon.altitudeDeg / 57.29578),
                    0.0, kAngle);

        for (auto [place, prefix] : {std::pair{sunApparent(jd), "sun_"}, std::pair{moonApparent(jd), "moon_"}}) {
            std::string p = prefix;
            EXPECT_NEAR(angleDifference(place.raDeg, row.number(p + "ra")) * std::cos(place.decDeg / 57.29578), 0.0,
                        kAngle);
            EXPECT_NEAR(place.decDeg, row.number(p + "dec"), kAngle);
            EXPECT_NEAR(place.distanceKm, row.number(p + "dist_km"), kDistanceKm);
        }
        EXPECT_NEAR(moonIlluminatedFraction(jd), row.number("illuminated"), kFraction);
        EXPECT_NEAR(sunMoonElongation(jd), row.number("elongation"), kAngle);
        EXPECT_NEAR(moonStarDistance(jd, row.number("star_ra"), row.number("star_de")), row.number("moon_star"),
                    kAngle);
    }
}

TEST(SunMoon, SemidiametersAtMeanDistance) {
    // At 1 au the Sun's nominal radius subtends 959.2"; at 384400 km the
    // Moon's mean radius 932.3".
    const Observatory greenwich{51.48, 0.0, 46.0};
    TopocentricPlace sun = sunTopocentric(2451545.0, greenwich);
    EXPECT_NEAR(sun.semidiameterDeg * 3600.0 * sun.distanceKm / 149597870.7, 959.2, 0.1);
    TopocentricPlace moon = moonTopocentric(2451545.0, greenwich);
    EXPECT_NEAR(moon.semidiameterDeg * 3600.0 * moon.distanceKm / 384400.0, 932.3, 0.2);
}

}  // namespace
}  // namespace kelvarix::precise
