#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "astro/calendar.h"
#include "astro/horizon.h"

namespace kelvarix {
namespace {

constexpr double kJ2000 = 2451545.0;  // sid_time = 280.46061837

TEST(EQ2Alt, OnTheMeridianAltitudeIs90MinusLatMinusDec) {
    struct Case {
        double de, lat, alt;
    };
    const Case cases[] = {
        {20, 50, 60}, {50, 50, 90}, {-30, 50, 10}, {60, -20, 10}, {0, 0, 90}, {-89, 89, -88},
    };
    double ra = sid_time(kJ2000);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "de " << c.de << " lat " << c.lat);
        EXPECT_NEAR(EQ2Alt(kJ2000, ra, c.de, 0, c.lat), c.alt, 1e-9);
    }
}

TEST(EQ2Alt, AtThePoleAltitudeIsDeclination) {
    for (double jd : {kJ2000, 2459002.3, 2446895.5})
        for (double de : {-40.0, 0.0, 12.5, 88.0}) EXPECT_NEAR(EQ2Alt(jd, 123.4, de, 17, 90), de, 1e-9);
}

TEST(EQ2Alt, SpanGivesTheScalarValues) {
    const std::vector<double> jd = {kJ2000, 2459002.3, 2459002.30694, 2446895.5};
    std::vector<double> alt = EQ2Alt(jd, -160.3, -3.0, 20, 49);
    ASSERT_EQ(alt.size(), jd.size());
    for (std::size_t i = 0; i < jd.size(); ++i) EXPECT_EQ(alt[i], EQ2Alt(jd[i], -160.3, -3.0, 20, 49));
    EXPECT_TRUE(EQ2Alt(std::vector<double>{}, 0, 0, 0, 0).empty());
}

TEST(EQ2Alt, SharedTermsGiveTheSameBits) {
    SiteTerms site = siteTerms(20, 49);
    BodyTerms body = bodyTerms(250.1, 37.2, site);
    for (double jd : {kJ2000, 2459002.3, 2459002.44444})
        EXPECT_EQ(altitudeAt(localSiderealTime(jd, site), body), EQ2Alt(jd, 250.1, 37.2, 20, 49));
}

// AltitudeAtLeast answers altitudeAt(lst, body) >= minAlt for bounds drawn
// at random, for bounds equal to the altitude and one ulp either side, at the
// zenith and nadir (sines at ±1 and a rounding beyond), and for bounds at and
// beyond ±90 degrees and NaN.
TEST(AltitudeAtLeast, AnswersAsTheAltitudeItself) {
    std::mt19937_64 random(20261218);
    std::uniform_real_distribution<double> angle(-90.0, 90.0), turn(-720.0, 720.0);
    const double inf = std::numeric_limits<double>::infinity();
    auto expectSame = [](double lst, const BodyTerms& body, double minAlt) {
        ASSERT_EQ(AltitudeAtLeast(minAlt)(lst, body), altitudeAt(lst, body) >= minAlt)
            << "lst " << lst << " ra " << body.ra << " bound " << minAlt;
    };
    for (int i = 0; i < 100000; ++i) {
        const SiteTerms site = siteTerms(turn(random), angle(random));
        const double ra = turn(random);
        // Declinations at random, and at the site's latitude (the zenith at
        // the meridian) and its mirror (the nadir).
        const double lat = std::asin(site.sinLat) * 180.0 / 3.14159265358979323846;
        for (double de : {angle(random), lat, -lat}) {
            const BodyTerms body = bodyTerms(ra, de, site);
            for (double lst : {turn(random), ra, ra + 180.0}) {
                const double alt = altitudeAt(lst, body);
                for (double minAlt : {angle(random), alt, std::nextafter(alt, inf), std::nextafter(alt, -inf)})
                    expectSame(lst, body, minAlt);
            }
        }
    }
    const BodyTerms zenith = bodyTerms(0, 50, siteTerms(0, 50));
    for (double minAlt : {90.0, -90.0, 91.0, -91.0, inf, -inf, std::nan("")}) {
        expectSame(0, zenith, minAlt);
        expectSame(180, zenith, minAlt);
        expectSame(33, zenith, minAlt);
    }
}

TEST(RiseSet, KnownValues) {
    struct Case {
        double ra, de, lon, lat, rise, set;
    };
    const Case cases[] = {
        // H0 = 90, set angle -190.46061837 -> 169.53938163, rise angle -10.46.. -> 349.53..
        {0, 0, 0, 0, 23.302625442, 11.302625442},
        // set angle -446.1672 is raised by two turns
        {-170, -20, 60, 50, 9.6831, 18.2555},
    };
    for (const Case& c : cases) {
        RiseSetHours h = RiseSet(kJ2000, c.ra, c.de, c.lon, c.lat);
        EXPECT_NEAR(h.rise, c.rise, 5e-5);
        EXPECT_NEAR(h.set, c.set, 5e-5);
    }
    RiseSetHours exact = RiseSet(kJ2000, 0, 0, 0, 0);
    EXPECT_NEAR(exact.rise, 23.302625442, 5e-10);
    EXPECT_NEAR(exact.set, 11.302625442, 5e-10);
}

TEST(RiseSet, OnTheEquatorOrAtLatitudeZeroTwelveHoursApart) {
    for (auto [de, lat] : {std::pair{0.0, 49.0}, {0.0, -33.0}, {23.0, 0.0}, {-61.0, 0.0}}) {
        RiseSetHours h = RiseSet(2459002.5, 70.4, de, 20, lat);
        EXPECT_NEAR(std::abs(std::remainder(h.rise - h.set, 24.0)), 12.0, 1e-9);
    }
}

TEST(RiseSet, AngleOfExactlyOneTurnIsZeroHours) {
    // 90 + 550.46061837 - 280.46061837 is exactly 360 in doubles.
    EXPECT_EQ(RiseSet(kJ2000, 550.46061837, 0, 0, 0).set, 0.0);
}

TEST(RiseSet, WholeTurnsOfRightAscensionDoNotMatter) {
    for (double ra : {-170.0, 0.0, 70.4, 359.9}) {
        RiseSetHours a = RiseSet(2459002.5, ra, 22, 20, 49);
        RiseSetHours b = RiseSet(2459002.5, ra + 360, 22, 20, 49);
        EXPECT_NEAR(a.rise, b.rise, 1e-9);
        EXPECT_NEAR(a.set, b.set, 1e-9);
        EXPECT_GE(a.rise, 0.0);
        EXPECT_LT(a.rise, 24.0);
        EXPECT_GE(a.set, 0.0);
        EXPECT_LT(a.set, 24.0);
    }
}

TEST(RiseSet, NeverSettingOrNeverRisingGivesNaN) {
    for (double de : {60.0, -60.0}) {
        RiseSetHours h = RiseSet(kJ2000, 10, de, 0, 50);
        EXPECT_TRUE(std::isnan(h.rise));
        EXPECT_TRUE(std::isnan(h.set));
    }
}

}  // namespace
}  // namespace kelvarix
