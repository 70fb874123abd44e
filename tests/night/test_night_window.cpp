/*
 * Checks how a Julian date, a longitude and a night length in hours become a night window. The
 * date is rounded to a whole day to find midnight UT, the longitude shifts that to local midnight,
 * and the star and sun grids start half a night before it. The last test covers the local sidereal
 * time.
 */
#include <gtest/gtest.h>

#include "night/night_window.h"
#include "astro/calendar.h"
#include "common/error.h"

namespace kelvarix {
namespace {

TEST(NightWindow, MidnightsOfATypedDate) {
    NightWindow w = makeNightWindow(date2jd({2019, 3, 5, 12, 0, 0}), 0, 12);
    EXPECT_EQ(w.jd0, 2458548.0);
    EXPECT_EQ(w.jd_night0, 2458548.5);
    EXPECT_EQ(w.jd_night, w.jd_night0);
}

TEST(NightWindow, CurrentTimeAroundMidnightUt) {
    struct Case { DateTime now; double jd_night0; };
    const Case cases[] = {
        {{2019, 3, 5, 0, 0, 1}, 2458548.5},
        {{2019, 3, 5, 23, 59, 59}, 2458548.5},
        {{2019, 3, 6, 0, 0, 0}, 2458548.5},  // a tie rounds to the even 2458548
        {{2019, 3, 6, 0, 0, 1}, 2458549.5},
    };
    // One second past midnight on 5 March is 2458547.50001, which rounds to 2458548 and gives
    // 2458548.5, the midnight that ends that day.
    for (const auto& c : cases)
        EXPECT_EQ(makeNightWindow(date2jd(c.now), 0, 12).jd_night0, c.jd_night0) << c.now.day << " " << c.now.second;
    EXPECT_DOUBLE_EQ(date2jd({2019, 3, 5, 0, 0, 1}), 2458547.500011574);
}

TEST(NightWindow, LocalMidnightFollowsTheLongitude) {
    NightWindow w = makeNightWindow(2459002.0, 20, 12);
    // 20 degrees of longitude bring midnight forward by 20/360 day.
    EXPECT_EQ(w.jd_night, w.jd_night0 - 0.05555555555555555);
}

TEST(NightWindow, GridLengthsDependOnTheNightLength) {
    struct Case { double night; std::size_t stars, sun; };
    // Steps are ten minutes for stars and one for the sun. Rounding decides whether the end point
    // is kept: 8 hours give 48, but 10 give 61.
    const Case cases[] = {{8, 48, 480},  {9, 54, 540},   {10, 61, 601}, {11.5, 70, 691},
                          {12, 72, 720}, {14, 84, 840}, {16, 97, 961}, {24, 144, 1440},
                          {0, 0, 0},     {-3, 0, 0}};
    for (double jd0 : {2459002.0, 2100000.0, 4100000.0}) {
        for (const auto& c : cases) {
            NightWindow w = makeNightWindow(jd0, 20, c.night);
            EXPECT_EQ(w.jd.size(), c.stars) << c.night;
            EXPECT_EQ(w.jd_sun.size(), c.sun) << c.night;
        }
    }
    NightWindow w = makeNightWindow(2459002.0, 20, 12);
    double start = w.jd_night - (12.0 / 2) / 24;
    EXPECT_EQ(w.jd.front(), start);
    EXPECT_EQ(w.jd[5], start + 5 * kStarStep);
    // Points are start plus a multiple of the step, not a running sum, which would gather rounding
    // errors.
    EXPECT_EQ(w.jd_sun[719], start + 719 * kSunStep);
}

TEST(NightWindow, SiderealTimeIsNotReduced) {
    // Find a night whose Greenwich sidereal time at 0 h UT is near 350 degrees.
    NightWindow w = makeNightWindow(2459002.0, 20, 12);
    EXPECT_NEAR(w.sid0, 270.925869, 1e-6);
    // Sidereal time at midnight gains nearly one degree a day, so 400 nights pass through the
    // whole circle.
    for (double jd0 = 2459002.0; jd0 < 2459402.0; jd0 += 1) {
        NightWindow n = makeNightWindow(jd0, 20, 12);
        double gst = sid_time(n.jd_night0);
        if (gst > 345) {
            EXPECT_EQ(n.sid0, gst + 20);
            EXPECT_GE(n.sid0, 360);
            return;
        }
    }
    FAIL() << "no night with a late sidereal time found";
}

}  // namespace
}  // namespace kelvarix
