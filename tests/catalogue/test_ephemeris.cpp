/*
 * Checks the Sun, Moon and star calculations of one observing night, partly against fixed figures
 * and partly against each other. The WorkedNight fixture builds one site and one NightWindow,
 * which the tests hand to computeSun, computeMoon, calculateStars and calculateNight; a test that
 * needs another midnight alters a copy. The batch calculation of stars must agree with AltAz and
 * Minima called star by star. The later tests settle which results a call fills, which it empties
 * and which it leaves as they were.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "astro/horizon.h"
#include "astro/sun.h"
#include "app/night_window.h"
#include "catalogue/ephemeris.h"
#include "common/error.h"
#include "common/numeric.h"
#include "tests/astro/printed.h"
#include "tests/catalogue/star_results.h"

namespace kelvarix {
namespace {

// Mean length of a lunation in days. The tests step by this same constant to reach neighbouring
// new moons.
constexpr double kSynodicMonth = 29.530588861;


// 1 June 2020 typed at the date dialogue, site lat 49, lon 20.
class WorkedNight : public ::testing::Test {
protected:
    // Latitude comes first here, while EQ2Alt takes longitude before latitude. All are plain
    // doubles, so a swap would compile.
    Observatory obs{49.0, 20.0, 0.0};
    // 2459002.0 is noon UT of 1 June, so the midnight that follows is 2459002.5. Local midnight at
    // longitude 20 comes 20 / 15 = 1.333 hours, or 0.0555556 day, earlier: 2459002.4444444.
    NightWindow night = makeNightWindow(2459002.0, 20.0, 12);
};

TEST_F(WorkedNight, Window) {
    EXPECT_EQ(night.jd_night0, 2459002.5);
    EXPECT_PRINTED(night.jd_night, "2459002.4444444");
    // Twelve hours give 72 points ten minutes apart, and 720 points one minute apart for the Sun.
    EXPECT_EQ(night.jd.size(), 72u);
    EXPECT_EQ(night.jd_sun.size(), 720u);
}

TEST_F(WorkedNight, Sun) {
    SunRecord sun = computeSun(night.jd_night, true, night, obs);
    EXPECT_PRINTED(sun.ra, "70.375804");
    EXPECT_PRINTED(sun.de, "22.211107");
    // These are optionals, and dereferencing an empty one is undefined, so the test must stop here
    // if one is missing.
    ASSERT_TRUE(sun.rise && sun.set && sun.alt);
    EXPECT_PRINTED(*sun.rise, "2.762268");
    EXPECT_PRINTED(*sun.set, "18.497723");
    ASSERT_EQ(sun.alt->size(), 720u);
    EXPECT_PRINTED(EQ2Alt(night.jd_night, sun.ra, sun.de, obs.lon, obs.lat), "-18.7875");
    EXPECT_PRINTED((*sun.alt)[360], "-18.7875");  // the grid point at local midnight
    // One position serves the whole track: point 100 uses the same ra and de as local midnight,
    // and only the instant differs.
    EXPECT_EQ((*sun.alt)[100], EQ2Alt(night.jd_sun[100], sun.ra, sun.de, obs.lon, obs.lat));
}

TEST_F(WorkedNight, Moon) {
    MoonRecord moon = computeMoon(night, obs);
    // Right ascension is not brought into 0 to 360: this is -160.27, not 199.73.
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
    // Two steps back from 2459050.867237 give the last new moon before midnight 2459002.5. One
    // step forward is new1 and half a step is full. The age vek is 2459002.5 - 2458991.806059 =
    // 10.693941 days, and faza is that age divided by the month, 0.362131.
    EXPECT_PRINTED(moon.new_, "2458991.806059");
    EXPECT_PRINTED(moon.new1, "2459021.336648");
    EXPECT_PRINTED(moon.full, "2459006.571354");
    EXPECT_PRINTED(moon.vek, "10.693941");
    EXPECT_PRINTED(moon.faza, "0.362131");
}

TEST_F(WorkedNight, NewMoonExactlyAtMidnightIsTheLastOne) {
    // A midnight after the first estimate takes the estimate itself.
    NightWindow later = night;
    // Moving jd_night0 alone leaves the estimate where it was, so the search steps back from it
    // but not forward.
    later.jd_night0 = 2459100.5;
    double first = computeMoon(later, obs).new_;
    EXPECT_PRINTED(first, "2459050.867237");

    // The first midnight needs no step back, the second exactly one. A new moon at the very
    // instant of midnight counts as past, so the age is 0 and not a whole month.
    for (double midnight : {first, first - kSynodicMonth}) {
        NightWindow onNewMoon = night;
        onNewMoon.jd_night0 = midnight;
        MoonRecord moon = computeMoon(onNewMoon, obs);
        EXPECT_EQ(moon.new_, midnight);
        EXPECT_EQ(moon.vek, 0.0);
        EXPECT_EQ(moon.faza, 0.0);
    }
}

TEST_F(WorkedNight, SunWithoutFullComputationHasOnlyItsPosition) {
    SunRecord sun = computeSun(2459010.3, false, night, obs);
    Equatorial pos = SunCoordinates(2459010.3);
    EXPECT_EQ(sun.ra, pos.ra);
    EXPECT_EQ(sun.de, pos.de);
    EXPECT_FALSE(sun.alt.has_value());
    EXPECT_FALSE(sun.rise.has_value());
    EXPECT_FALSE(sun.set.has_value());

    // Rise and set always count from jd_night0, whatever the instant.
    SunRecord full = computeSun(2459010.3, true, night, obs);
    ASSERT_TRUE(full.rise && full.set && full.alt);
    // The position belongs to 2459010.3, but the day searched for rise and set is still that of
    // jd_night0, 7.8 days earlier.
    EXPECT_EQ(*full.rise, RiseSet(night.jd_night0, pos.ra, pos.de, obs.lon, obs.lat).rise);
}

TEST(MidnightSun, NeverSettingSunHasNoRiseOrSetButAFullTrack) {
    // With a declination near 22.2, the Sun at latitude 70 sinks no lower than about 22.2 - 20 =
    // 2.2 degrees. The optionals are then filled with NaN: empty means not asked for, NaN means
    // asked for but no such event.
    Observatory north{70.0, 20.0, 0.0};
    NightWindow night = makeNightWindow(2459002.0, 20.0, 12);
    SunRecord sun = computeSun(night.jd_night, true, night, north);
    ASSERT_TRUE(sun.rise && sun.set && sun.alt);
    EXPECT_TRUE(std::isnan(*sun.rise));
    EXPECT_TRUE(std::isnan(*sun.set));
    ASSERT_EQ(sun.alt->size(), 720u);
    for (double a : *sun.alt) EXPECT_GT(a, 0.0);
}

// The periods and durations reach different branches on the worked night: XY Abc has two minima,
// AB Cde none, V1 Fgh the full 21, and V2 Fgh has duration 0 and so empty eclipse tracks.
std::vector<Star> someStars() {
    return {
        Star("XY Abc", 250.1, 37.2, 2458000.25, 0.75, 0.12, "", "EA"),
        Star("AB Cde", 10.5, -12.0, 2458000.5, 2.5, 0.08, "", "EA"),
        Star("V1 Fgh", 300.0, 60.0, 2459000.0, 0.0625, 0.1, "", "EW"),
        Star("V2 Fgh", 120.0, 5.0, 2455000.123, 1.0, 0.0, "", "EB"),
        Star("V3 Fgh", 45.0, 80.0, 2455000.7, 0.3, 0.2, "", "EW"),
    };
}

TEST_F(WorkedNight, FastNightGivesTheSameBitsAsTheStarMethods) {
    std::vector<Star> fast = someStars();
    calculateStars(fast, night, obs, StarParts::all);
    std::vector<Star> plain = someStars();
    for (Star& s : plain) {
        s.AltAz(night.jd, obs);
        // Minima are sought around local midnight, jd_night, not around jd_night0.
        s.Minima(night.jd_night, obs);
    }
    for (std::size_t i = 0; i < fast.size(); ++i) {
        SCOPED_TRACE(fast[i].name);
        ASSERT_EQ(fast[i].alt.size(), 72u);
        expectSameNightResults(fast[i], plain[i]);
    }
}

TEST_F(WorkedNight, OnlyTheRequestedPartsAreKept) {
    std::vector<Star> stars = someStars();
    calculateStars(stars, night, obs, StarParts::all);
    // The second call asks for less than the first, so altitudes and eclipse tracks left from the
    // first must be emptied, not kept as stale results.
    calculateStars(stars, night, obs, StarParts::minima);
    std::vector<Star> plain = someStars();
    for (std::size_t i = 0; i < stars.size(); ++i) {
        plain[i].Minima(night.jd_night, obs);
        EXPECT_EQ(stars[i].min.jd, plain[i].min.jd);
        EXPECT_EQ(stars[i].min.alt, plain[i].min.alt);
        EXPECT_TRUE(stars[i].alt.empty());
        EXPECT_TRUE(stars[i].part.jd.empty());
        EXPECT_TRUE(stars[i].part.alt.empty());
    }

    calculateStars(stars, night, obs, StarParts::track);
    EXPECT_EQ(stars[0].alt.size(), 72u);
    EXPECT_EQ(stars[0].min.size(), 0u);

    calculateStars(stars, night, obs, StarParts::eclipses);  // brings min along
    EXPECT_EQ(stars[0].min.jd, plain[0].min.jd);
    EXPECT_EQ(stars[0].part.jd.size(), stars[0].min.size());
}

TEST_F(WorkedNight, OnePageOfStars) {
    std::vector<Star> stars = someStars();
    // The span covers stars 1 and 2 only; their neighbours on both sides must stay uncalculated.
    calculateStars(std::span(stars).subspan(1, 2), night, obs, StarParts::all);
    EXPECT_TRUE(stars[0].alt.empty());
    EXPECT_EQ(stars[1].alt.size(), 72u);
    EXPECT_EQ(stars[2].alt.size(), 72u);
    EXPECT_TRUE(stars[3].alt.empty());
}

TEST_F(WorkedNight, WholeNightWithoutStarsLeavesThemAlone) {
    std::vector<Star> stars = someStars();
    // Results of another night are put in first, so that both clearing and recalculating would
    // show. StarParts::none does neither, unlike the other requests, which empty what they do not
    // fill.
    calculateStars(stars, makeNightWindow(2459100.0, 20.0, 12), obs, StarParts::all);
    std::vector<Star> before = stars;

    NightRecords records = calculateNight(stars, night, obs, StarParts::none);
    for (std::size_t i = 0; i < stars.size(); ++i) {
        EXPECT_EQ(stars[i].alt, before[i].alt);
        EXPECT_EQ(stars[i].min.jd, before[i].min.jd);
        EXPECT_EQ(stars[i].part.alt, before[i].part.alt);
    }
    EXPECT_PRINTED(*records.sun.rise, "2.762268");
    EXPECT_PRINTED(records.moon.vek, "10.693941");
}

TEST_F(WorkedNight, WholeNightStopsAtAStarWithPeriodZero) {
    std::vector<Star> stars = someStars();
    stars[3].p = 0;
    try {
        calculateNight(stars, night, obs, StarParts::minima);
        // FAIL returns from the test rather than throwing an Error, so the catch below cannot
        // swallow it.
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "star \"V2 Fgh\": period is 0");
    }
    // The altitude track alone does not divide by the period.
    EXPECT_NO_THROW(calculateStars(stars, night, obs, StarParts::track));
}

}  // namespace
}  // namespace kelvarix
