#include <cctype>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "chart/chart_geometry.h"
#include "common/console.h"
#include "common/text.h"
#include "tests/support/owned_stars.h"

namespace kelvarix {
namespace {

std::vector<std::string> labels(const std::vector<HourTick>& ticks) {
    std::vector<std::string> out;
    for (const HourTick& tick : ticks) out.push_back(tick.label);
    return out;
}

TEST(ChartHourAxis, WorkedNightRunsFrom16h40To28h30WithTicksLabelledModulo24) {
    double jd_night0 = 2459002.5;
    double first = 2459002.4444444444 - 0.25, last = first + 71 / 144.0;
    EXPECT_NEAR(chartHour(first, jd_night0), 16.6667, 1e-4);
    EXPECT_NEAR(chartHour(last, jd_night0), 28.5, 1e-4);
    auto ticks = hourTicks(chartHour(first, jd_night0), chartHour(last, jd_night0));
    ASSERT_EQ(ticks.size(), 12u);
    EXPECT_EQ(ticks.front().at, 17);
    EXPECT_EQ(ticks.back().at, 28);
    EXPECT_EQ(labels(ticks), (std::vector<std::string>{"17", "18", "19", "20", "21", "22", "23", "0", "1",
                                                        "2", "3", "4"}));
}

TEST(ChartHourAxis, WholeEndsTickOnlyOnTheRight) {
    auto ticks = hourTicks(18.0, 25.0);
    ASSERT_FALSE(ticks.empty());
    EXPECT_EQ(ticks.front().at, 19);  // the smallest x gets no tick of its own
    EXPECT_EQ(ticks.back().at, 25);   // the largest one does
    EXPECT_EQ(labels(hourTicks(22.5, 24.5)), (std::vector<std::string>{"23", "0"}));
    EXPECT_TRUE(hourTicks(std::nan(""), 25).empty());
}

// A night's instants that rounding has run together (a longitude of 1e29
// degrees) make an axis of billions of hours, or hours beyond 2^53 where
// adding one changes nothing: no ticks, or a year's worth at most, at once.
TEST(ChartHourAxis, AxesOfAbsurdHoursEndAtOnce) {
    EXPECT_EQ(hourTicks(0, 366 * 24).size(), 366u * 24);
    EXPECT_TRUE(hourTicks(0, 366 * 24 + 1).empty());
    EXPECT_TRUE(hourTicks(-1.6e12, 1.6e12).empty());
    EXPECT_LE(hourTicks(1e17, 1e17 + 64).size(), 64u);
    EXPECT_TRUE(hourTicks(-1e300, 1e300).empty());
    EXPECT_EQ(hourTicks(1e300, 1e300 + 1).size(), 0u);
}

TEST(ChartHourAxis, TimeAxisLabelHasNoLeadingZeros) {
    EXPECT_EQ(timeAxisLabel({2020, 6, 1}, {2020, 6, 2}), "UT (1.6.2020 - 2.6.2020)");
    EXPECT_EQ(timeAxisLabel({1999, 12, 31}, {2000, 1, 1}), "UT (31.12.1999 - 1.1.2000)");
}

TEST(ChartTwilight, FirstAndLastPointAtOrBelowTheThreshold) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> alt{5, -6, -13, -19, -12, -6, -5};
    EXPECT_EQ(twilightSpan(alt, -6), (std::pair<std::size_t, std::size_t>{1, 5}));
    EXPECT_EQ(twilightSpan(alt, -12), (std::pair<std::size_t, std::size_t>{2, 4}));
    EXPECT_EQ(twilightSpan(alt, -18), (std::pair<std::size_t, std::size_t>{3, 3}));
    EXPECT_FALSE(twilightSpan(std::vector<double>{0, -5.9, 3}, -6));
    EXPECT_FALSE(twilightSpan(std::vector<double>{}, -6));
    EXPECT_FALSE(twilightSpan(std::vector<double>{nan, nan}, -6));
    std::vector<double> allNight(10, -30);
    EXPECT_EQ(twilightSpan(allNight, -18), (std::pair<std::size_t, std::size_t>{0, 9}));
}

TEST(ChartMoonPhase, OutlinesArePlacedOneHourLeftOfTheEdgeAtAltitude80) {
    MoonPhaseOutlines moon = moonPhaseOutlines(0.362131, 28.5);
    ASSERT_EQ(moon.disc.size(), 63u);
    ASSERT_EQ(moon.cover.size(), 202u);
    EXPECT_TRUE(moon.waxing);
    EXPECT_NEAR(moon.disc[0].x, 27.5 + 0.12 * 5, 1e-12);
    EXPECT_NEAR(moon.disc[0].y, 80, 1e-12);
    // The terminator at the centre's level: u = 5 cos(2π f) ≈ −3.24.
    EXPECT_NEAR(moon.cover[50].y, 80, 1e-9);
    EXPECT_NEAR((moon.cover[50].x - 27.5) / 0.12, -3.24, 0.01);
    // The limb runs back down on the right.
    EXPECT_NEAR(moon.cover[101].y, 85, 1e-9);
    EXPECT_NEAR(moon.cover[151].x, 27.5 + 0.12 * 5, 1e-9);
    EXPECT_NEAR(moon.cover[201].y, 75, 1e-9);
    for (const ChartPoint& p : moon.cover) EXPECT_FALSE(std::isnan(p.x));
}

TEST(ChartMoonPhase, WaxingUpToFullThenWaning) {
    struct Case {
        double faza;
        bool waxing;
        double terminatorU;  // at the centre's level
    };
    for (Case c : {Case{0, true, 5}, Case{0.25, true, 0}, Case{0.5, true, -5}, Case{0.5000001, false, 5},
                   Case{0.75, false, 0}, Case{0.99, false, -4.99}}) {
        SCOPED_TRACE(c.faza);
        MoonPhaseOutlines moon = moonPhaseOutlines(c.faza, 20);
        EXPECT_EQ(moon.waxing, c.waxing);
        EXPECT_NEAR((moon.cover[50].x - 19) / 0.12, c.terminatorU, 0.01);
    }
}

TEST(ChartPaging, FollowsTheCatalogueSize) {
    struct Step {
        std::size_t stars;
        Page from;
        bool forward;
        Page to;
    };
    const Step steps[] = {
        {7, {0, 6}, true, {6, 12}},    {7, {6, 12}, true, {6, 12}},  // no star at 12: page 2 again
        {7, {6, 12}, false, {0, 6}},   {7, {0, 6}, false, {0, 6}},   // back stops at the first page
        {6, {0, 6}, true, {0, 6}},     {12, {0, 6}, true, {6, 12}},
        {12, {6, 12}, true, {6, 12}},  {13, {6, 12}, true, {12, 18}},
        {0, {0, 6}, true, {0, 6}},     {0, {0, 6}, false, {0, 6}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.stars << " stars from " << s.from.start);
        EXPECT_EQ(s.forward ? pageForward(s.from, s.stars) : pageBack(s.from), s.to);
    }
    EXPECT_EQ(pageRange({6, 12}, 7), (std::pair<std::size_t, std::size_t>{6, 7}));
    EXPECT_EQ(pageRange({0, 6}, 0), (std::pair<std::size_t, std::size_t>{0, 0}));
}

TEST(ChartPageTexts, TitleListsTypesInOrderOfFirstAppearance) {
    auto star = [](std::string typ, std::string info = "") {
        return OwnedStar{"X", 0, 0, 0, 1, 0, std::move(info), std::move(typ)};
    };
    const Catalogue stars = catalogueOf({star("EA"), star("EW"), star("EA")});
    EXPECT_EQ(pageTitle(pageTypes(stars)), "Stars type: EA + EW");
    const Catalogue untyped = catalogueOf({star(""), star("EA")});
    EXPECT_EQ(pageTitle(pageTypes(untyped)), "Stars type:  + EA");
    EXPECT_EQ(pageTitle(pageTypes({})), "Stars type: ");
    EXPECT_EQ(starLine(star("", "").star()), "X  ");
    EXPECT_EQ(starLine(star("EB", "9.5-10.1 V").star()), "X EB 9.5-10.1 V");
}

TEST(ChartPageTexts, ShownTextEscapesControlsAndCutsWholeCharactersWithAnEllipsis) {
    struct Case {
        std::string text;
        std::size_t maxChars;
        std::string shown;
    };
    const Case cases[] = {
        {"Algol", 40, "Algol"},
        {"", 3, ""},
        {"abcde", 5, "abcde"},  // exactly at the limit: whole
        {"abcdef", 5, "abcd…"},
        {"ab", 1, "…"},
        {"β Per", 5, "β Per"},  // six bytes, five characters
        {"β Perse", 5, "β Pe…"},
        {"aβγδ", 3, "aβ…"},  // two-byte characters at the cut
        {"€€€€", 4, "€€€€"},
        {"€€€€€", 4, "€€€…"},
        {"𝛃𝛃𝛃", 2, "𝛃…"},  // four bytes each
        {"a\x1b[2Jb", 20, "a\\x1b[2Jb"},
        {"\t\n\r\x07\x7f", 20, "\\x09\\x0a\\x0d\\x07\\x7f"},
        {"\x07", 4, "\\x07"},  // an escape shows four characters
        {"ab\x1b" "cd", 5, "ab…"},  // never half an escape
        {"abc\x1b", 7, "abc\\x1b"},
        {"a\xff" "b", 20, "a\\xffb"},  // a byte that is not UTF-8
        {"ab\xce", 20, "ab\\xce"},   // a character cut short
        {"ab\xc2\x9b", 10, "ab\\xc2\\x9b"},  // a C1 control shows eight characters
        {"ab\xc2\x9b" "c", 10, "ab…"},       // and never half of them
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << quoted(c.text) << " within " << c.maxChars);
        EXPECT_EQ(shownText(c.text, c.maxChars), c.shown);
        EXPECT_LE(charCount(shownText(c.text, c.maxChars)), c.maxChars);
    }
}

TEST(ChartPageTexts, TitleAndLegendShortenedConsoleLineOnlyEscaped) {
    auto star = [](std::string name, std::string typ, std::string info) {
        return Star(std::move(name), 0, 0, 0, 1, 0, std::move(info), std::move(typ));
    };
    const std::string fits(kTitleChars - 12, 'T');
    EXPECT_EQ(pageTitle({fits}), "Stars type: " + fits);
    EXPECT_EQ(pageTitle({fits + "T"}), "Stars type: " + fits.substr(1) + "…");
    EXPECT_EQ(pageTitle({"EA", std::string(500, 'W')}),
              "Stars type: EA + " + std::string(kTitleChars - 18, 'W') + "…");
    EXPECT_EQ(pageTitle({"E\x1b" "A"}), "Stars type: E\\x1bA");

    EXPECT_EQ(legendName(star(std::string(kLegendNameChars, 'N'), "", "")), std::string(kLegendNameChars, 'N'));
    EXPECT_EQ(legendName(star("ζ " + std::string(kLegendNameChars, 'N'), "", "")),
              "ζ " + std::string(kLegendNameChars - 3, 'N') + "…");

    const std::string longInfo(1000, 'i');
    EXPECT_EQ(starLine(star("X\x1b]0;owned\x07", "E\tA", longInfo)), "X\\x1b]0;owned\\x07 E\\x09A " + longInfo);
}

// "%XX" with upper-case hex for each "\xNN" of text that has no other
// backslash.
std::string percentForm(const std::string& escaped) {
    std::string out;
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        if (escaped.compare(i, 2, "\\x") != 0) {
            out += escaped[i];
            continue;
        }
        out += '%';
        for (char c : escaped.substr(i + 2, 2)) out += static_cast<char>(std::toupper(c));
        i += 3;
    }
    return out;
}

// Text from outside is escaped by one rule wherever it is shown: on the
// terminal, in a message, on the chart and in a file name, each in its own
// form. (Line feeds and tabs, which the terminal keeps, are in the console's
// own test.)
TEST(EscapedText, TerminalMessagesChartAndFileNamesEscapeTheSameBytes) {
    struct Case {
        std::string text;
        std::string escaped;  // with each escaped byte as \xNN
    };
    const Case cases[] = {
        {"RZ Cas", "RZ Cas"},
        {"β Per", "β Per"},
        {"星 Ori", "星 Ori"},
        {"𝛃 Cyg", "𝛃 Cyg"},
        {"nbsp\xc2\xa0", "nbsp\xc2\xa0"},  // U+00A0, the first character behind the C1 controls
        {std::string("nul\0", 4), "nul\\x00"},
        {"esc\x1b[31m\x07", "esc\\x1b[31m\\x07"},
        {"cr\r", "cr\\x0d"},
        {"del\x7f", "del\\x7f"},
        {"csi\xc2\x9b" "31m", "csi\\xc2\\x9b31m"},
        {"c1\xc2\x80\xc2\x9f", "c1\\xc2\\x80\\xc2\\x9f"},
        {"lone\x9b" "2J", "lone\\x9b2J"},
        {"bad\xff", "bad\\xff"},
        {"overlong\xc0\xaf", "overlong\\xc0\\xaf"},
        {"cut\xe6\x98", "cut\\xe6\\x98"},   // 星 without its last byte, at the end
        {"cut\xce" "x", "cut\\xcex"},        // β without its last byte, within
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.escaped);
        EXPECT_EQ(forTerminal(c.text), c.escaped);
        EXPECT_EQ(quoted(c.text, 1000), "\"" + c.escaped + "\"");
        EXPECT_EQ(shownText(c.text, 1000), c.escaped);
        EXPECT_EQ(withoutControls(c.text), c.escaped);
        EXPECT_EQ(fileNamePart(c.text), percentForm(c.escaped));
    }
}

}  // namespace
}  // namespace kelvarix
