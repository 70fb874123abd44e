#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/text.h"
#include "reports/night_list.h"

namespace kelvarix {
namespace {

const double kNight0 = 2458855.5;  // 0 h UT of 7 January 2020

// A star with the given minima (JD, altitude, kind) already predicted.
Star starWithMinima(const std::string& name, std::vector<double> jd, std::vector<double> alt,
                    std::vector<double> kind) {
    Star star(name, 0, 0, 2458000, 1, 0, "", "");
    star.min.jd = std::move(jd);
    star.min.alt = std::move(alt);
    star.min.kind = std::move(kind);
    return star;
}

std::vector<std::string> names(const std::vector<NightListEntry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.name);
    return out;
}

TEST(MinimumTail, ClockTimeOfBothHalvesOfTheNight) {
    struct Case {
        double jd, kind;
        std::string tail;
    };
    const Case cases[] = {
        {kNight0 - 1 + 20.75 / 24, 0, "       20 h 45.00 m       P\n"},
        {kNight0 + (2 + 41.77 / 60) / 24, 1, "        2 h 41.77 m       S\n"},
        {kNight0, 0, "        0 h  0.00 m       P\n"},
        {kNight0 - 1 + 23.99999 / 24, 2, "       23 h 60.00 m       S\n"},
        {kNight0 + 0.5, 0, "       12 h  0.00 m       P\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(minimumTail(c.jd, kNight0, c.kind), c.tail) << c.jd;
}

TEST(NightListReport, LineLayout) {
    std::vector<NightListEntry> entries = {
        {"RZ Cas", 2458855.36458, "       20 h 45.00 m       P\n"},
        {"AB And", 2458855.61234, "        2 h 41.77 m       S\n"},
        {"V1143 Cyg", 2458855.28125, "       18 h 45.00 m       P\n"},
        {"δ Lib", 2458855.3, "       19 h 12.00 m       P\n"},
        {"V1143 Cygni", 2458855.3, "       19 h 12.00 m       S\n"},
    };
    const std::string expected =
        "RZ Cas           2458855.36458       20 h 45.00 m       P\n"
        "AB And           2458855.61234        2 h 41.77 m       S\n"
        "V1143 Cyg        2458855.28125       18 h 45.00 m       P\n"
        "δ Lib            2458855.30000       19 h 12.00 m       P\n"
        "V1143 Cygni       2458855.30000       19 h 12.00 m       S\n";
    std::string report = nightListReport(entries);
    EXPECT_EQ(report, expected);
    std::vector<std::string_view> lines = splitLines(report);
    ASSERT_EQ(lines.size(), 5u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(charCount(lines[i]), 57u) << lines[i];
    EXPECT_EQ(charCount(lines[4]), 58u);
}

TEST(NightListReport, NoEntriesGiveAnEmptyReport) { EXPECT_EQ(nightListReport({}), ""); }

TEST(SelectMinima, TimeBoundsAreStrictAndAltitudeIsInclusive) {
    const double rise = 6.0, set = 18.0;  // bounds kNight0 + 0.25 and kNight0 - 0.25
    std::vector<Star> stars = {
        starWithMinima("A", {kNight0 - 0.25, kNight0 - 0.2, kNight0 + 0.2, kNight0 + 0.25},
                       {50, 50, 50, 50}, {0, 1, 0, 1}),
        starWithMinima("B", {kNight0 - 0.1, kNight0 + 0.1}, {20, 19.999}, {0, 0}),
        starWithMinima("C", {}, {}, {}),
    };
    std::vector<NightListEntry> kept = selectMinima(stars, kNight0, rise, set, 20);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].name, "A");
    EXPECT_EQ(kept[0].jd, kNight0 - 0.2);
    EXPECT_EQ(kept[0].tail, "       19 h 12.00 m       S\n");
    EXPECT_EQ(kept[1].name, "A");
    EXPECT_EQ(kept[1].jd, kNight0 + 0.2);
    EXPECT_EQ(kept[2].name, "B");
    EXPECT_EQ(kept[2].jd, kNight0 - 0.1);
}

TEST(SelectMinima, SunTimesThatAreNotNumbersKeepNothing) {
    std::vector<Star> stars = {starWithMinima("A", {kNight0}, {80}, {0})};
    const double nan = std::nan("");
    EXPECT_TRUE(selectMinima(stars, kNight0, nan, 18, 20).empty());
    EXPECT_TRUE(selectMinima(stars, kNight0, 6, nan, 20).empty());
    EXPECT_EQ(selectMinima(stars, kNight0, 6, 18, 20).size(), 1u);
}

// The entries in selection order: names and times chosen so that each sort
// moves them, with a star listed twice (same name, same JD) in two places.
std::vector<NightListEntry> unsorted() {
    return {
        {"RZ Cas", 3.0, "first\n"},  {"AB And", 2.0, "\n"},      {"ab And", 1.0, "\n"},
        {"RZ Cas", 3.0, "second\n"}, {"AB And", 1.0, "\n"},      {"δ Lib", 0.5, "\n"},
        {"RZ", 3.0, "\n"},           {"V1143 Cygni", 2.0, "\n"},
    };
}

TEST(SortEntries, ByTimeThenName) {
    std::vector<NightListEntry> entries = unsorted();
    sortEntries(entries, "t");
    EXPECT_EQ(names(entries), (std::vector<std::string>{"δ Lib", "AB And", "ab And", "AB And",
                                                        "V1143 Cygni", "RZ", "RZ Cas", "RZ Cas"}));
    EXPECT_EQ(entries[6].tail, "first\n");
    EXPECT_EQ(entries[7].tail, "second\n");
}

TEST(SortEntries, ByNameThenTimeWithCharacterCodes) {
    std::vector<NightListEntry> entries = unsorted();
    sortEntries(entries, "n");
    // Capitals before small letters, a name before a longer one that begins
    // with it, and non-ASCII after ASCII.
    EXPECT_EQ(names(entries), (std::vector<std::string>{"AB And", "AB And", "RZ", "RZ Cas", "RZ Cas",
                                                        "V1143 Cygni", "ab And", "δ Lib"}));
    EXPECT_EQ(entries[0].jd, 1.0);
    EXPECT_EQ(entries[1].jd, 2.0);
    EXPECT_EQ(entries[3].tail, "first\n");
    EXPECT_EQ(entries[4].tail, "second\n");
}

TEST(SortEntries, AnyOtherAnswerKeepsTheCatalogueOrder) {
    for (std::string answer : {"c", "", " t", "t ", "T", "N", "name"}) {
        std::vector<NightListEntry> entries = unsorted();
        sortEntries(entries, answer);
        EXPECT_EQ(names(entries), names(unsorted())) << '"' << answer << '"';
        EXPECT_EQ(entries[0].tail, "first\n");
    }
}

TEST(NightListPath, NamesFollowDatesAndSortAnswer) {
    struct Case {
        DateTime first, second;
        std::string order, path;
    };
    const Case cases[] = {
        {{2020, 1, 6}, {2020, 1, 7}, "t", "output/obs_2020_01_06-07_time.lst"},
        {{2020, 1, 6}, {2020, 1, 7}, "n", "output/obs_2020_01_06-07_name.lst"},
        {{2020, 1, 6}, {2020, 1, 7}, "c", "output/obs_2020_01_06-07_catalog.lst"},
        {{2020, 1, 6}, {2020, 1, 7}, " t", "output/obs_2020_01_06-07_catalog.lst"},
        {{2020, 1, 6}, {2020, 1, 7}, "T", "output/obs_2020_01_06-07_catalog.lst"},
        {{2019, 12, 31}, {2020, 1, 1}, "", "output/obs_2019_12_31-01_catalog.lst"},
        {{2020, 2, 29}, {2020, 3, 1}, "t", "output/obs_2020_02_29-01_time.lst"},
        {{812, 11, 9}, {812, 11, 10}, "n", "output/obs_812_11_09-10_name.lst"},
    };
    for (const Case& c : cases) EXPECT_EQ(nightListPath(c.first, c.second, c.order), c.path);
}

}  // namespace
}  // namespace kelvarix
