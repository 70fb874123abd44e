#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

#include "night/standard_night.h"
#include "tests/support/astronomies.h"
#include "common/error.h"
#include "common/format.h"
#include "common/text.h"
#include "reports/night_list.h"
#include "reports/report_output.h"
#include "tests/support/run_program.h"

namespace kelvarix {
namespace {

const double kNight0 = 2458855.5;  // 0 h UT of 7 January 2020

// A catalogue of names, for the minima's star indices.
Catalogue starsNamed(std::initializer_list<const char*> names) {
    std::vector<Star> stars;
    for (const char* name : names) stars.emplace_back(name, 0, 0, 2458000, 1, 0, "", "");
    return Catalogue(stars);
}

std::vector<std::string> names(const NightMinima& minima, const Catalogue& stars) {
    std::vector<std::string> out;
    for (const auto& m : minima) out.emplace_back(stars.name(m.star));
    return out;
}

constexpr MinimumKind P = MinimumKind::primary;
constexpr MinimumKind S = MinimumKind::secondary;

TEST(RenderNightList, ClockTimeOfBothHalvesOfTheNight) {
    struct Case {
        double jd;
        MinimumKind kind;
        std::string tail;
    };
    const Case cases[] = {
        {kNight0 - 1 + 20.75 / 24, P, "       20 h 45.00 m       P\n"},
        {kNight0 + (2 + 41.77 / 60) / 24, S, "        2 h 41.77 m       S\n"},
        {kNight0, P, "        0 h  0.00 m       P\n"},
        {kNight0 - 1 + 23.99999 / 24, S, "       23 h 60.00 m       S\n"},
        {kNight0 + 0.5, P, "       12 h  0.00 m       P\n"},
    };
    const Catalogue stars = starsNamed({"A"});
    for (const Case& c : cases) {
        const NightMinima one = {{0, c.jd, 0, c.kind}};
        const std::string line = renderNightList(one, stars, kNight0);
        EXPECT_EQ(line.substr(line.size() - c.tail.size()), c.tail) << c.jd;
    }
}

TEST(RenderNightList, LineLayout) {
    const Catalogue stars = starsNamed({"RZ Cas", "AB And", "V1143 Cyg", "δ Lib", "V1143 Cygni"});
    const NightMinima minima = {
        {0, 2458855.36458, 0, P}, {1, 2458855.61234, 0, S}, {2, 2458855.28125, 0, P},
        {3, 2458855.3, 0, P},     {4, 2458855.3, 0, S},
    };
    const std::string expected =
        "RZ Cas           2458855.36458       20 h 45.00 m       P\n"
        "AB And           2458855.61234        2 h 41.77 m       S\n"
        "V1143 Cyg        2458855.28125       18 h 45.00 m       P\n"
        "δ Lib            2458855.30000       19 h 12.00 m       P\n"
        "V1143 Cygni       2458855.30000       19 h 12.00 m       S\n";
    std::string report = renderNightList(minima, stars, kNight0);
    EXPECT_EQ(report, expected);
    std::vector<std::string_view> lines = splitLines(report);
    ASSERT_EQ(lines.size(), 5u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(charCount(lines[i]), 57u) << lines[i];
    EXPECT_EQ(charCount(lines[4]), 58u);
}

// Far more lines than one parallel task writes: the report equals the lines
// rendered one at a time, in order.
TEST(RenderNightList, ManyTasksGiveTheLinesOfOnePlainLoop) {
    const Catalogue stars = starsNamed({"RZ Cas", "δ Lib", "V1143 Cygni", "X"});
    NightMinima minima;
    for (std::size_t i = 0; i < 70000; ++i)
        minima.push_back({i % 4, kNight0 - 0.3 + static_cast<double>(i) * 1e-5, 0, i % 3 ? P : S});
    std::string plain;
    for (const NightMinimum& m : minima) plain += renderNightList(std::span(&m, 1), stars, kNight0);
    EXPECT_EQ(renderNightList(minima, stars, kNight0), plain);
}

TEST(RenderNightList, NoMinimaGiveAnEmptyReport) { EXPECT_EQ(renderNightList({}, {}, kNight0), ""); }

// A star of period 0.125 d with a primary minimum at kNight0: its minima lie
// every 0.0625 d, exactly, so two fall on the bounds of a night from 18 h to
// 6 h UT at longitude 0.
TEST(NightMinima, TimeBoundsAreStrictAndAltitudeIsInclusive) {
    const Observatory obs{0, 0, 0};
    const NightWindow night = makeNightWindow(kNight0 - 0.5, obs.lon, 12);
    ASSERT_EQ(night.jd_night, kNight0);
    SunRecord sun;
    sun.rise = 6;
    sun.set = 18;
    const Catalogue stars(std::vector<Star>{Star("A", 0, 0, kNight0, 0.125, 0, "", "")});
    sun.bounds = nightBounds(night, sun);
    NightMinima minima = nightMinima(StandardAstronomy(obs), stars, night, sun.bounds);
    ASSERT_EQ(minima.size(), 7u);
    EXPECT_EQ(minima.front().jd, kNight0 - 0.1875);
    EXPECT_EQ(minima.front().kind, S);  // epoch -1.5
    EXPECT_EQ(minima[1].kind, P);
    EXPECT_EQ(minima.back().jd, kNight0 + 0.1875);

    const double lowest = minima[2].alt;
    keepHighEnough(minima, lowest);
    EXPECT_FALSE(minima.empty());
    for (const NightMinimum& m : minima) EXPECT_GE(m.alt, lowest);
    EXPECT_NE(std::find_if(minima.begin(), minima.end(), [&](auto& m) { return m.alt == lowest; }),
              minima.end());
}

TEST(NightMinima, SunTimesThatAreNotNumbersKeepNothing) {
    const Observatory obs{0, 0, 0};
    const NightWindow night = makeNightWindow(kNight0 - 0.5, obs.lon, 12);
    const Catalogue stars(std::vector<Star>{Star("A", 0, 0, kNight0, 0.125, 0, "", "")});
    const double nan = std::nan("");
    for (auto [rise, set] : {std::pair{nan, 18.0}, std::pair{6.0, nan}}) {
        SunRecord sun;
        sun.rise = rise;
        sun.set = set;
        EXPECT_TRUE(nightMinima(StandardAstronomy(obs), stars, night, nightBounds(night, sun)).empty())
            << rise << " " << set;
    }
}

// A catalogue of many ranges of stars, all over the sky, with periods from
// hours to weeks, some negative, and one star of period 0 at `zeroAt`.
Catalogue manyStars(std::size_t count, std::size_t zeroAt = SIZE_MAX) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i) names.push_back("S" + std::to_string(i));
    std::vector<Star> stars;
    for (std::size_t i = 0; i < count; ++i) {
        const double period = i == zeroAt ? 0.0 : (i % 2 ? 1 : -1) * (0.1 + static_cast<double>(i % 97) * 0.37);
        stars.emplace_back(names[i], static_cast<double>(i * 7 % 360), static_cast<double>(i % 179) - 89.0,
                           2458000.5 + static_cast<double>(i % 13) * 0.1, period, 0.1, "", "");
    }
    return Catalogue(stars);
}

// What runNightList printed, the file it wrote ("" if none) and the error
// it ended with ("" if none), run in a directory of its own.
struct NightListRun {
    std::string printed, file, error;
};

NightListRun runNightListWith(const Catalogue& stars, const std::string& answers, bool precise) {
    testing::TempDir dir;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    const Observatory obs{20, 49, 300};
    const NightWindow night = makeNightWindow(2459002.0, obs.lon, 12);
    const std::unique_ptr<Astronomy> astronomy = astronomyOf(precise, obs);
    const SunRecord sun = astronomy->sun(night);
    std::istringstream in(answers);
    std::ostringstream out;
    Console console(in, out);
    NightListRun run;
    try {
        runNightList(console, *astronomy, stars, night, sun);
    } catch (const Error& e) {
        run.error = e.what();
    }
    const std::string path = nightListPath(jd2date(night.jd0), jd2date(night.jd0 + 1), "c");
    if (std::filesystem::exists(path)) run.file = dir.read(path);
    std::filesystem::current_path(previous);
    run.printed = out.str();
    return run;
}

// In catalogue order the list is made range by range of stars as it is
// written; it holds the lines the gathered minima give, to a file and on the
// screen, with either astronomy.
TEST(RunNightList, CatalogueOrderGivesTheLinesOfTheGatheredMinima) {
    const Catalogue stars = manyStars(5000);
    const Observatory obs{20, 49, 300};
    const NightWindow night = makeNightWindow(2459002.0, obs.lon, 12);
    for (bool precise : {false, true}) {
        const std::unique_ptr<Astronomy> astronomy = astronomyOf(precise, obs);
        const SunRecord sun = astronomy->sun(night);
        for (double minAlt : {20.0, -90.0, 89.5}) {
            NightMinima minima = nightMinima(*astronomy, stars, night, sun.bounds);
            keepHighEnough(minima, minAlt);
            const std::string lines = renderNightList(minima, stars, night.jd_night0);
            ASSERT_EQ(lines.empty(), minAlt == 89.5) << precise;
            const std::string altitude = fmt::format("{}\n", minAlt);
            const NightListRun toFile = runNightListWith(stars, altitude + "c\nf\n", precise);
            EXPECT_EQ(toFile.error, "");
            EXPECT_EQ(toFile.file, lines) << precise << " " << minAlt;
            const NightListRun toScreen = runNightListWith(stars, altitude + "\ns\n\n", precise);
            EXPECT_NE(toScreen.printed.find(framedReport(lines)), std::string::npos) << precise << " " << minAlt;
        }
    }
}

// A star of period 0 ends the dialogue before its first prompt, in every
// sort order and with either astronomy, naming the first such star.
TEST(RunNightList, PeriodZeroEndsItBeforeThePrompts) {
    const Catalogue stars = manyStars(3000, 2500);
    for (bool precise : {false, true}) {
        for (const char* order : {"c", "n", "t"}) {
            const NightListRun run = runNightListWith(stars, std::string("20\n") + order + "\nf\n", precise);
            EXPECT_EQ(run.error, "star \"S2500\": period is 0") << precise << order;
            EXPECT_EQ(run.printed, "") << precise << order;
        }
    }
}

// Minima in catalogue order: names and times chosen so that each sort moves
// them, with a star listed twice (same name, same JD) in two places.
const Catalogue kSortStars =
    starsNamed({"RZ Cas", "AB And", "ab And", "RZ Cas", "AB And", "δ Lib", "RZ", "V1143 Cygni"});
NightMinima unsorted() {
    return {{0, 3.0, 0, P}, {1, 2.0, 0, P}, {2, 1.0, 0, P}, {3, 3.0, 0, S},
            {4, 1.0, 0, P}, {5, 0.5, 0, P}, {6, 3.0, 0, P}, {7, 2.0, 0, P}};
}

TEST(SortNightList, ByTimeThenName) {
    NightMinima minima = unsorted();
    sortNightList(minima, kSortStars, "t");
    EXPECT_EQ(names(minima, kSortStars), (std::vector<std::string>{"δ Lib", "AB And", "ab And", "AB And",
                                                                   "V1143 Cygni", "RZ", "RZ Cas", "RZ Cas"}));
    EXPECT_EQ(minima[6].star, 0u);  // stable: the first "RZ Cas" stays first
    EXPECT_EQ(minima[7].star, 3u);
}

TEST(SortNightList, ByNameThenTimeWithCharacterCodes) {
    NightMinima minima = unsorted();
    sortNightList(minima, kSortStars, "n");
    // Capitals before small letters, a name before a longer one that begins
    // with it, and non-ASCII after ASCII.
    EXPECT_EQ(names(minima, kSortStars), (std::vector<std::string>{"AB And", "AB And", "RZ", "RZ Cas", "RZ Cas",
                                                                   "V1143 Cygni", "ab And", "δ Lib"}));
    EXPECT_EQ(minima[0].jd, 1.0);
    EXPECT_EQ(minima[1].jd, 2.0);
    EXPECT_EQ(minima[3].star, 0u);
    EXPECT_EQ(minima[4].star, 3u);
}

TEST(SortNightList, AnyOtherAnswerKeepsTheCatalogueOrder) {
    for (std::string answer : {"c", "", " t", "t ", "T", "N", "name"}) {
        NightMinima minima = unsorted();
        sortNightList(minima, kSortStars, answer);
        for (std::size_t i = 0; i < minima.size(); ++i) EXPECT_EQ(minima[i].star, i) << '"' << answer << '"';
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
