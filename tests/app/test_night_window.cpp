#include <gtest/gtest.h>

#include "app/date_input.h"
#include "app/night_window.h"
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
    for (const auto& c : cases)
        EXPECT_EQ(makeNightWindow(date2jd(c.now), 0, 12).jd_night0, c.jd_night0) << c.now.day << " " << c.now.second;
    EXPECT_DOUBLE_EQ(date2jd({2019, 3, 5, 0, 0, 1}), 2458547.500011574);
}

TEST(NightWindow, LocalMidnightFollowsTheLongitude) {
    NightWindow w = makeNightWindow(2459002.0, 20, 12);
    EXPECT_EQ(w.jd_night, w.jd_night0 - 0.05555555555555555);
}

TEST(NightWindow, GridLengthsDependOnTheNightLength) {
    struct Case { double night; std::size_t stars, sun; };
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
    EXPECT_EQ(w.jd_sun[719], start + 719 * kSunStep);
}

TEST(NightWindow, SiderealTimeIsNotReduced) {
    // Find a night whose Greenwich sidereal time at 0 h UT is near 350 degrees.
    NightWindow w = makeNightWindow(2459002.0, 20, 12);
    EXPECT_NEAR(w.sid0, 270.925869, 1e-6);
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

TEST(TypedDate, ReadsDayMonthYear) {
    struct Case { const char* text; int y, m, d; };
    const Case cases[] = {{"31.12.2019", 2019, 12, 31}, {"05.03.2019", 2019, 3, 5},
                          {" 5 . 3 .2019 ", 2019, 3, 5}, {"+5.+3.2019", 2019, 3, 5},
                          {"29.2.2020", 2020, 2, 29},   {"1.1.1", 1, 1, 1}, {"31.12.9999", 9999, 12, 31}};
    for (const auto& c : cases) {
        DateTime d = parseTypedDate(c.text);
        EXPECT_EQ(d, (DateTime{c.y, c.m, c.d, 12, 0, 0})) << c.text;
    }
}

TEST(TypedDate, RefusesWhatIsNoDate) {
    struct Case { const char* text; const char* message; };
    const Case cases[] = {
        {"29.2.2019", "does not exist"},
        {"29.2.1500", "does not exist"},  // Gregorian rules also before 1582
        {"5.3", "is not of the form d.m.y"},
        {"", "is not of the form d.m.y"},
        {"1.2.3.2020", "the month \"2.3\""},
        {"a.3.2019", "the day \"a\""},
        {"5.3.", "the year \"\""},
        {"5.3.2019.5", "the month \"3.2019\""},
        {"1.1.0", "year outside 1 to 9999"},
        {"1.1.10000", "year outside 1 to 9999"},
        {"0.1.2020", "does not exist"},
        {"1.13.2020", "does not exist"},
        {"1.5.-2020", "year outside"},
        {"1.5.99999999999999999999", "the year"},
    };
    for (const auto& c : cases) {
        try {
            parseTypedDate(c.text);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace kelvarix
