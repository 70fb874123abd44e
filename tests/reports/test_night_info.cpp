/*
 * Checks the framed text block that sums up one night: site, dates, sidereal times, Sun and Moon.
 * Most tests take the NightInfo from workedNight(), change a few fields, render it with
 * nightInfoBlock() and compare single lines by index, so a line added to the block shifts the
 * indexes used here. The PrintNightInfo tests start one step earlier, from the observatory, night,
 * Sun and Moon records, and read what printNightInfo() writes to a Console over string streams.
 */
#include <gtest/gtest.h>

#include <limits>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "common/text.h"
#include "night/standard_night.h"
#include "reports/night_info.h"
#include "tests/support/worked_night.h"

namespace kelvarix {
namespace {

const double kNan = std::nan("");

// The night of 1 June 2020 at lat 49, lon 20.
NightInfo workedNight() {
    NightInfo info;
    info.lat = 49.0;
    info.lon = 20.0;
    info.first = {2020, 6, 1, 12, 0, 0};
    info.second = {2020, 6, 2, 12, 0, 0};
    info.jd_night0 = 2459002.5;
    // An angle in degrees, at 15 degrees to the hour: 270.925869 gives a local sidereal time of 18
    // h 3.70 m. Taking off the longitude of 20 degrees gives 16 h 43.70 m for Greenwich.
    info.sid0 = 270.925869;
    info.sunRise = 2.762268;
    info.sunSet = 18.497723;
    // Sunset to midnight plus midnight to sunrise: 24 - 18.497723 + 2.762268 = 8.264545 h, or 8 h
    // 15.87 m. It is a stored value, so a test that changes sunRise has to set it as well.
    info.nightLength = 24.0 - info.sunSet + info.sunRise;
    info.moonRise = 13.484640;
    info.moonSet = 1.022828;
    info.moonAge = 10.693941;
    info.lastNew = {2020, 5, 22, 7, 20, 43};
    info.nextNew = {2020, 6, 20, 20, 4, 46};
    info.full = {2020, 6, 6, 1, 42, 44};
    return info;
}

// Drops each newline and, unlike a plain split, adds no empty piece after the last one. An empty
// final line therefore means that the text ends in two newlines.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(NightInfoBlock, WorkedNightByteForByte) {
    EXPECT_EQ(nightInfoBlock(workedNight()), testing::kWorkedNightBlock);
}

TEST(NightInfoBlock, EveryLineIs46CharactersWhenValuesFit) {
    std::vector<std::string> block = lines(nightInfoBlock(workedNight()));
    // 24 framed lines and one blank line after the frame.
    ASSERT_EQ(block.size(), 25u);
    for (std::size_t i = 0; i < 24; ++i) EXPECT_EQ(block[i].size(), 46u) << "line " << i + 1;
    EXPECT_EQ(block[24], "");
}

TEST(NightInfoBlock, SiteLines) {
    struct Case {
        double lat, lon;
        std::string latLine, lonLine;
    };
    // Degrees are rounded down and the minutes count upward from there, so they are not negative:
    // -33.5 is -34 d plus 30 m, and -0.25 is -1 d plus 45 m. For 48.99999 the minutes are 59.9994,
    // which print as 60.00 with no carry into the degrees.
    const Case cases[] = {
        {48.5, 21.25, "* Lat. =  +48.500 deg. =  +48 d 30.00 m      *",
         "* Lon. =  +21.250 deg. =  +21 d 15.00 m      *"},
        {-33.5, -70.25, "* Lat. =  -33.500 deg. =  -34 d 30.00 m      *",
         "* Lon. =  -70.250 deg. =  -71 d 45.00 m      *"},
        {-0.25, -120, "* Lat. =   -0.250 deg. =   -1 d 45.00 m      *",
         "* Lon. = -120.000 deg. = -120 d  0.00 m      *"},
        {5.5, 151.2, "* Lat. =   +5.500 deg. =   +5 d 30.00 m      *",
         "* Lon. = +151.200 deg. = +151 d 12.00 m      *"},
        // Minutes that round to 60 stay beside the unchanged whole part.
        {48.99999, 0, "* Lat. =  +49.000 deg. =  +48 d 60.00 m      *",
         "* Lon. =   +0.000 deg. =   +0 d  0.00 m      *"},
        // A whole part of minus zero shows as +0.
        {-0.0, 0.5, "* Lat. =   -0.000 deg. =   +0 d  0.00 m      *",
         "* Lon. =   +0.500 deg. =   +0 d 30.00 m      *"},
    };
    for (const Case& c : cases) {
        NightInfo info = workedNight();
        info.lat = c.lat;
        info.lon = c.lon;
        info.sid0 = c.lon + 100;  // keeps the Greenwich time in range
        std::vector<std::string> block = lines(nightInfoBlock(info));
        EXPECT_EQ(block[1], c.latLine) << "lat " << c.lat;
        EXPECT_EQ(block[2], c.lonLine) << "lon " << c.lon;
    }
}

TEST(NightInfoBlock, SiderealTimes) {
    struct Case {
        double sid0, lon;
        std::string greenwich, local;
    };
    // Greenwich time is (sid0 - lon) / 15 and local time sid0 / 15, with a local angle outside 0
    // to 360 brought back into a single day. For 371.25 and 120 that gives 251.25 / 15 = 16.75 h
    // and 11.25 / 15 = 0.75 h; for -15.1 the local angle becomes 344.9, or 22 h 59.60 m.
    const Case cases[] = {
        {371.25, 120, "* Greenwich Sidereal time = 16 h 45.00 m     *",
         "* Local Sidereal time =  0 h 45.00 m         *"},
        {-15.1, -70, "* Greenwich Sidereal time =  3 h 39.60 m     *",
         "* Local Sidereal time = 22 h 59.60 m         *"},
        {20.0, 20.0, "* Greenwich Sidereal time =  0 h  0.00 m     *",
         "* Local Sidereal time =  1 h 20.00 m         *"},
    };
    for (const Case& c : cases) {
        NightInfo info = workedNight();
        info.sid0 = c.sid0;
        info.lon = c.lon;
        std::vector<std::string> block = lines(nightInfoBlock(info));
        EXPECT_EQ(block[7], c.greenwich) << "sid0 " << c.sid0;
        EXPECT_EQ(block[8], c.local) << "sid0 " << c.sid0;
    }
}

TEST(NightInfoBlock, TimesThatAreNotNumbersPrintAsNanAndPushTheFrame) {
    NightInfo info = workedNight();
    // The night length has to be set to NaN by hand, because it was computed when workedNight()
    // ran.
    info.sunRise = kNan;
    info.nightLength = kNan;
    info.moonSet = kNan;
    std::vector<std::string> block = lines(nightInfoBlock(info));
    // "nan" needs three characters where an hour has two, so the closing star moves one place to
    // the right. The times that are still numbers keep their lines unchanged.
    EXPECT_EQ(block[11], "* Rise = nan h   nan m                        *");
    EXPECT_EQ(block[12], "* Set  = 18 h 29.86 m                        *");
    EXPECT_EQ(block[13], "* Length of night = nan h   nan m             *");
    EXPECT_EQ(block[16], "* Rise = 13 h 29.08 m                        *");
    EXPECT_EQ(block[17], "* Set  = nan h   nan m                        *");
    // Some C libraries print a NaN with its sign bit set as "-nan"; the block must show it without
    // the sign.
    EXPECT_EQ(block[11].find('-'), std::string::npos);
}

TEST(NightInfoBlock, HourMinutesRoundingTo60StayInTheirHour) {
    NightInfo info = workedNight();
    // 0.99999 h is 59.9994 minutes, which print as 60.00 while the hour stays 22.
    info.moonRise = 22.99999;
    EXPECT_EQ(lines(nightInfoBlock(info))[16], "* Rise = 22 h 60.00 m                        *");
}

TEST(NightInfoBlock, DaysAndMonthsArePaddedWithSpaces) {
    NightInfo info = workedNight();
    info.first = {2019, 12, 31, 12, 0, 0};
    info.second = {2020, 1, 1, 12, 0, 0};
    info.full = {2020, 1, 10, 0, 0, 0};
    std::vector<std::string> block = lines(nightInfoBlock(info));
    EXPECT_EQ(block[5], "* Night 31.12.2019 -  1. 1.2020              *");
    EXPECT_EQ(block[22], "* Full Moon     = 10. 1.2020                 *");
}

TEST(PrintNightInfo, PrintsTheBlockWithoutReadingInput) {
    Observatory obs{49.0, 20.0, 300};
    NightWindow night;
    night.jd0 = 2459002.0;
    night.jd_night0 = 2459002.5;
    // Midnight at longitude 20 comes 20/360 of a day, or 1 h 20 min, before midnight at Greenwich.
    night.jd_night = 2459002.5 - 20.0 / 360;
    night.sid0 = 270.925869;
    SunRecord sun;
    sun.rise = 2.762268;
    sun.set = 18.497723;
    // nightBounds() takes the Sun record itself, so rise and set must be assigned before this
    // call.
    sun.bounds = nightBounds(night, sun);
    MoonRecord moon;
    moon.rise = 13.484640;
    moon.set = 1.022828;
    moon.vek = 10.693941;
    // The Moon's phases are given here as Julian dates, and the block needs calendar dates:
    // 2459006.571354 is 6 June at 01:42, the full Moon of workedNight().
    moon.new_ = 2458991.806059;
    moon.new1 = 2459021.336648;
    moon.full = 2459006.571354;

    std::istringstream in;  // empty: any read would fail
    std::ostringstream out;
    Console console(in, out);
    printNightInfo(console, obs, night, sun, moon);
    // Ties the two entry points together: the raw records must lead to the same text as the
    // NightInfo filled in by hand.
    EXPECT_EQ(out.str(), nightInfoBlock(workedNight()));
}

TEST(PrintNightInfo, SunTimesThatAreNotNumbersPrintAsNan) {
    NightWindow night;
    night.jd0 = 2459002.0;
    night.jd_night0 = 2459002.5;
    night.sid0 = 270.925869;
    MoonRecord moon;
    // The phases need valid Julian dates because they are printed as calendar dates; only the
    // Sun's times are under test.
    moon.new_ = moon.new1 = moon.full = 2459002.5;
    std::istringstream in;
    std::ostringstream out;
    Console console(in, out);
    SunRecord sun;
    sun.rise = sun.set = std::numeric_limits<double>::quiet_NaN();
    sun.bounds = nightBounds(night, sun);
    printNightInfo(console, Observatory{70, 20, 0}, night, sun, moon);
    EXPECT_NE(out.str().find("* Rise = nan h   nan m"), std::string::npos);
}

}  // namespace
}  // namespace kelvarix
