/*
 * Pins the standard night calculations to worked numbers and to one plain altitude formula. Most
 * cases start from a fixed window for one site and feed it to the Sun, Moon and star routines.
 * Their altitude arrays are then compared bit for bit with EQ2Alt at the same instants, so a
 * shortcut may save work but not change a digit. The remaining cases build windows by hand to
 * reach new moons at midnight, far longitudes, missing sunrises and zero periods.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "astro/horizon.h"
#include "astro/sun.h"
#include "night/night_window.h"
#include "night/standard_night.h"
#include "night/star_night.h"
#include "common/error.h"
#include "common/numeric.h"
#include "tests/astro/printed.h"

namespace kelvarix {
namespace {

// Has to equal the month computeMoon steps by to the last bit, because the new-moon test subtracts
// it and then compares with EXPECT_EQ.
constexpr double kSynodicMonth = 29.530588861;


// 1 June 2020 typed at the date dialogue, site lat 49, lon 20.
class WorkedNight : public ::testing::Test {
protected:
    Observatory obs{49.0, 20.0, 0.0};
    NightWindow night = makeNightWindow(2459002.0, 20.0, 12);
};

TEST_F(WorkedNight, Window) {
    // 0 h UT of the following date, half a day after the noon passed in. Local midnight comes
    // earlier at an eastern site: 20/360 = 0.0556 day, giving 2459002.4444.
    EXPECT_EQ(night.jd_night0, 2459002.5);
    EXPECT_PRINTED(night.jd_night, "2459002.4444444");
    EXPECT_EQ(night.jd.size(), 72u);
    EXPECT_EQ(night.jd_sun.size(), 720u);
}

TEST_F(WorkedNight, Sun) {
    SunRecord sun = computeSun(night, obs);
    EXPECT_PRINTED(sun.ra, "70.375804");
    EXPECT_PRINTED(sun.de, "22.211107");
    EXPECT_PRINTED(sun.rise, "2.762268");
    EXPECT_PRINTED(sun.set, "18.497723");
    ASSERT_EQ(sun.alt.size(), 720u);
    // Close to the Sun's lowest point: 49 + 22.2111 - 90 = -18.789.
    EXPECT_PRINTED(EQ2Alt(night.jd_night, sun.ra, sun.de, obs.lon, obs.lat), "-18.7875");
    EXPECT_PRINTED(sun.alt[360], "-18.7875");  // the grid point at local midnight
    // Exact equality holds only while one right ascension and declination serve the whole night.
    EXPECT_EQ(sun.alt[100], EQ2Alt(night.jd_sun[100], sun.ra, sun.de, obs.lon, obs.lat));
}

TEST_F(WorkedNight, Moon) {
    MoonRecord moon = computeMoon(night, obs);
    // Right ascension is not wrapped to 0..360; this value is the same direction as 199.731878.
    EXPECT_PRINTED(moon.ra, "-160.268122");
    EXPECT_PRINTED(moon.de, "-3.006261");
    EXPECT_PRINTED(moon.rise, "13.484640");
    EXPECT_PRINTED(moon.set, "1.022828");
    EXPECT_PRINTED(moon.ra_sun, "70.375804");
    EXPECT_PRINTED(moon.de_sun, "22.211107");
    ASSERT_EQ(moon.alt.size(), 72u);
    EXPECT_EQ(moon.alt[71], EQ2Alt(night.jd[71], moon.ra, moon.de, obs.lon, obs.lat));
}

TEST_F(WorkedNight, Lunation) {
    MoonRecord moon = computeMoon(night, obs);
    // k = 253.588136 -> 254; the first estimate lies two mean months ahead.
    EXPECT_PRINTED(moon.new_ + 2 * kSynodicMonth, "2459050.867237");
    EXPECT_PRINTED(moon.new_, "2458991.806059");
    EXPECT_PRINTED(moon.new1, "2459021.336648");
    EXPECT_PRINTED(moon.full, "2459006.571354");
    // The age runs from jd_night0, not local midnight: 2459002.5 - 2458991.806059 = 10.693941
    // days.
    EXPECT_PRINTED(moon.vek, "10.693941");
    // The age as a share of the mean month, 10.693941 / 29.530589, not the illuminated fraction.
    EXPECT_PRINTED(moon.faza, "0.362131");
}

TEST_F(WorkedNight, NewMoonExactlyAtMidnightIsTheLastOne) {
    // A midnight after the first estimate takes the estimate itself.
    NightWindow later = night;
    // This is 49.6 days past the estimate, more than a whole month, yet the estimate is kept: the
    // search steps back, never forward.
    later.jd_night0 = 2459100.5;
    double first = computeMoon(later, obs).new_;
    EXPECT_PRINTED(first, "2459050.867237");

    // The two midnights need no step back and one step back. Equality must end the search, or the
    // age would come out as a full month instead of 0.
    for (double midnight : {first, first - kSynodicMonth}) {
        NightWindow onNewMoon = night;
        onNewMoon.jd_night0 = midnight;
        MoonRecord moon = computeMoon(onNewMoon, obs);
        EXPECT_EQ(moon.new_, midnight);
        EXPECT_EQ(moon.vek, 0.0);
        EXPECT_EQ(moon.faza, 0.0);
    }
}

// The night's bounds frame local midnight at every longitude; where the
// evening's sunset falls before 0 h UT and the sunrise after it, they are
// the plain sums, to the bit.
TEST(NightBounds, FrameLocalMidnightAtEveryLongitude) {
    struct Case {
        const char* where;
        double lon, set, rise;  // clock times, hours UT
        double sunsetDays, sunriseDays, length;  // days from jd_night0, hours
    };
    const Case cases[] = {
        {"Europe", 20, 18.497723, 2.762268, -1, 0, 24 - 18.497723 + 2.762268},
        {"Tucson", -110.9, 2.5, 12.4, 0, 0, 9.9},          // sunset after 0 h UT
        {"Tokyo", 139.7, 9.9, 19.5, -1, -1, 9.6},          // sunrise before 0 h UT
        {"Auckland", 174.8, 5.3, 17.6, -1, -1, 12.3},
        {"Honolulu", -157.9, 4.9, 16.1, 0, 0, 11.2},
        {"polar summer, rise after set", 30, 23.1, 1.2, -1, 0, 2.1},
        {"rise at the clock time of set", 0, 18.0, 18.0, -1, 0, 24},
    };
    const double jd_night0 = 2459002.5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        NightWindow night;
        night.jd_night0 = jd_night0;
        night.jd_night = jd_night0 - c.lon / 360;
        SunRecord sun;
        sun.set = c.set;
        sun.rise = c.rise;
        NightBounds b = nightBounds(night, sun);
        // Adding whole days to a half-integer JD is exact, so the fraction of a day is the one
        // rounded term and EXPECT_EQ can hold.
        EXPECT_EQ(b.sunset, jd_night0 + c.sunsetDays + c.set / 24);
        EXPECT_EQ(b.sunrise, jd_night0 + c.sunriseDays + c.rise / 24);
        // Doubles near this JD are about 1e-8 hours apart, so a length taken by subtracting the
        // two JDs could miss this tolerance; the clock times keep it.
        EXPECT_NEAR(b.lengthHours, c.length, 1e-9);
        // Sunset belongs to the half-open day centred on local midnight. For Tokyo that day starts
        // at 2459001.612, so 9.9 h lands on 2459001.9125, a day before the same clock time counted
        // from jd_night0.
        EXPECT_GE(b.sunset, night.jd_night - 0.5);
        EXPECT_LT(b.sunset, night.jd_night + 0.5);
    }
    // Europe: the old sums exactly.
    NightWindow night;
    night.jd_night0 = jd_night0;
    night.jd_night = jd_night0 - 20.0 / 360;
    SunRecord sun;
    sun.set = 18.497723;
    sun.rise = 2.762268;
    EXPECT_EQ(nightBounds(night, sun).sunset, jd_night0 - 1.0 + sun.set / 24.0);
    EXPECT_EQ(nightBounds(night, sun).sunrise, jd_night0 + sun.rise / 24.0);
    EXPECT_EQ(nightBounds(night, sun).lengthHours, 24.0 - sun.set + sun.rise);

    // A missing sunrise must carry through as NaN, and the length with it, rather than turn into a
    // plausible time.
    sun.rise = std::numeric_limits<double>::quiet_NaN();
    NightBounds none = nightBounds(night, sun);
    EXPECT_TRUE(std::isnan(none.sunrise) && std::isnan(none.lengthHours));
    sun.set = sun.rise;
    none = nightBounds(night, sun);
    EXPECT_TRUE(std::isnan(none.sunset) && std::isnan(none.sunrise) && std::isnan(none.lengthHours));
}

TEST(MidnightSun, NeverSettingSunHasNoRiseOrSetButAFullTrack) {
    // At latitude 70 the Sun's lowest altitude is about 70 + 22.2 - 90 = 2.2 degrees, so it stays
    // up all night.
    Observatory north{70.0, 20.0, 0.0};
    NightWindow night = makeNightWindow(2459002.0, 20.0, 12);
    SunRecord sun = computeSun(night, north);
    EXPECT_TRUE(std::isnan(sun.rise));
    EXPECT_TRUE(std::isnan(sun.set));
    ASSERT_EQ(sun.alt.size(), 720u);
    for (double a : sun.alt) EXPECT_GT(a, 0.0);
}

// Order matters: the zero-period test changes indexes 3 and 4 and expects the name at index 3. The
// period of 0.0625 day repeats 16 times a day, which keeps the minima counts above the floors the
// tests demand.
std::vector<Star> someStars() {
    return {
        Star("XY Abc", 250.1, 37.2, 2458000.25, 0.75, 0.12, "", "EA"),
        Star("AB Cde", 10.5, -12.0, 2458000.5, 2.5, 0.08, "", "EA"),
        Star("V1 Fgh", 300.0, 60.0, 2459000.0, 0.0625, 0.1, "", "EW"),
        Star("V2 Fgh", 120.0, 5.0, 2455000.123, 1.0, 0.0, "", "EB"),
        Star("V3 Fgh", 45.0, 80.0, 2455000.7, 0.3, 0.2, "", "EW"),
    };
}

// The shared per-night terms give the bits of the plain altitude formula.
TEST_F(WorkedNight, StarNightsGiveTheBitsOfThePlainFormula) {
    const Catalogue stars(someStars());
    const std::vector<StarNight> nights = computeStarNights(stars, makeNightSky(night, obs));
    ASSERT_EQ(nights.size(), stars.size());
    std::size_t minima = 0;
    for (std::size_t i = 0; i < stars.size(); ++i) {
        SCOPED_TRACE(stars[i].name);
        const Star s = stars[i];
        ASSERT_EQ(nights[i].alt.size(), 72u);
        for (std::size_t k = 0; k < 72; ++k)
            EXPECT_EQ(nights[i].alt[k], EQ2Alt(night.jd[k], s.ra, s.de, obs.lon, obs.lat));
        minima += nights[i].minima.size();
        for (const Minimum& m : nights[i].minima)
            EXPECT_EQ(m.alt, EQ2Alt(m.jd, s.ra, s.de, obs.lon, obs.lat));
        ASSERT_EQ(nights[i].eclipses.size(), nights[i].minima.size());
        for (const EclipseTrack& e : nights[i].eclipses)
            for (std::size_t k = 0; k < e.jd.size(); ++k)
                EXPECT_EQ(e.alt[k], EQ2Alt(e.jd[k], s.ra, s.de, obs.lon, obs.lat));
    }
    // Without this floor the loops over minima and eclipses could pass by having nothing to
    // compare.
    EXPECT_GT(minima, 10u);
}

// The night list's minima are the chart's, cut to the dark hours.
TEST_F(WorkedNight, MinimaBetweenAreTheStarNightsMinimaInsideTheBounds) {
    const Catalogue stars(someStars());
    const std::vector<StarNight> nights = computeStarNights(stars, makeNightSky(night, obs));
    // The limits lie unevenly about midnight, so swapping them or mirroring the interval changes
    // the result.
    const double after = night.jd_night - 0.2, before = night.jd_night + 0.15;
    NightMinima expected;
    for (std::size_t i = 0; i < stars.size(); ++i)
        for (const Minimum& m : nights[i].minima)
            if (m.jd > after && m.jd < before) expected.push_back({i, m.jd, m.alt, m.kind});
    const NightMinima got = minimaBetween(stars, night, obs, after, before);
    ASSERT_EQ(got.size(), expected.size());
    ASSERT_GT(got.size(), 3u);
    // Compared position by position, so minima must come grouped in catalogue order and, within a
    // star, in the order of its StarNight.
    for (std::size_t k = 0; k < got.size(); ++k) {
        EXPECT_EQ(got[k].star, expected[k].star);
        EXPECT_EQ(got[k].jd, expected[k].jd);
        EXPECT_EQ(got[k].alt, expected[k].alt);
        EXPECT_EQ(got[k].kind, expected[k].kind);
    }
}

TEST_F(WorkedNight, APeriodOfZeroIsFoundBeforeAnyPageIsDrawn) {
    std::vector<Star> elements = someStars();
    // With two bad stars the message must name the first in catalogue order.
    elements[3].p = 0;
    elements[4].p = 0;
    const Catalogue stars(elements);
    // The empty interval 0 to 0 shows that minimaBetween reports the period even when no minimum
    // could be listed.
    for (auto check : {std::function<void()>([&] { checkMinima(stars); }),
                       std::function<void()>([&] { minimaBetween(stars, night, obs, 0, 0); })}) {
        try {
            check();
            FAIL() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "star \"V2 Fgh\": period is 0");
        }
    }
    // The first three stars have valid periods, so the check must look no further than the span it
    // is given.
    EXPECT_NO_THROW(checkMinima(StarList(stars).subspan(0, 3)));
}

}  // namespace
}  // namespace kelvarix
