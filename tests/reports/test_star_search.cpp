/*
 * Checks the search for a star's observable minima: the printed line, the choice between primary
 * and secondary, the file name, and the search loop with its limits and refusals. Most loop tests
 * go through Search, which feeds a fixed Sun to the standard sky and counts the requests for it,
 * so the count tells how many candidate minima were examined. Star and Sun sit at opposite
 * celestial poles in most cases, which keeps their altitudes constant and leaves the limits alone
 * to decide. The last test compares the precise sky with a variant that skips no candidate.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "common/error.h"
#include "night/precise_search_sky.h"
#include "night/standard_night.h"
#include "reports/star_search.h"

namespace kelvarix {
namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNan = std::numeric_limits<double>::quiet_NaN();
const double kMidnight = 2458855.5;  // 0 h UT of 7 January 2020

TEST(SearchLine, Layout) {
    struct Case {
        ObservableMinimum minimum;
        std::string line;
    };
    // Each minimum gives its JD, the start, middle and end of the eclipse, the kind, then star and
    // Sun altitudes at those three instants. Seconds are cut off, not rounded: 19:18:59 prints as
    // 19:18.
    const Case cases[] = {
        {{2458856.36458, {2020, 1, 7, 19, 18, 59}, {2020, 1, 7, 20, 44, 59}, {2020, 1, 7, 22, 11, 3},
          MinimumKind::primary, {65, 62, 58}, {-45, -49, -52}},
         "2458856.36458       07.01.2020    19:18 - 20:44 - 22:11        P    65 - 62 - 58 deg"
         "        Sun: -45 - -49 - -52 deg\n"},
        {{2458859.35270, {2020, 1, 10, 19, 1, 0}, {2020, 1, 10, 20, 27, 0}, {2020, 1, 10, 21, 53, 0},
          MinimumKind::secondary, {25, 34, 41}, {-12, -23, -35}},
         "2458859.35270       10.01.2020    19:01 - 20:27 - 21:53        S    25 - 34 - 41 deg"
         "        Sun: -12 - -23 - -35 deg\n"},
        // An eclipse across 0 h UT shows the date of its middle; altitudes
        // wider than their field widen the line; minus zero prints as 0.
        {{2458855.5, {2020, 1, 6, 23, 50, 0}, {2020, 1, 7, 0, 10, 0}, {2020, 1, 7, 0, 30, 0}, MinimumKind::primary,
          {-12, 5, -0.0}, {-100, -0.0, 7}},
         "2458855.50000       07.01.2020    23:50 - 00:10 - 00:30        P    -12 -  5 -  0 deg"
         "        Sun: -100 -   0 -   7 deg\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(searchLine(c.minimum), c.line);
    EXPECT_EQ(searchLine(cases[0].minimum).size(), 117u);  // 116 and the newline
}

TEST(IsSecondary, PhaseRoundedToTwoDecimalsIsHalf) {
    struct Case {
        double offset;  // days after t0, period 0.8
        bool secondary;
    };
    // With period 0.8, an offset of 0.3984 is phase 0.498, which rounds to 0.50 and counts as
    // secondary, while 0.408 is phase 0.51 and does not. Negative offsets are minima before t0 and
    // follow the same rule.
    const Case cases[] = {
        {0.0, false}, {0.4, true},   {4.0, false},  {4.4, true},  {-0.4, true},
        {-1.6, false}, {0.3984, true}, {0.408, false}, {-1e-9, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isSecondary(2458000.0 + c.offset, 2458000.0, 0.8), c.secondary) << c.offset;
}

TEST(StarSearchPath, NamesAreEncodedSoThatNoTwoShareAFile) {
    struct Case {
        std::string name, path;
    };
    // Slashes, backslashes, percent signs and control characters become a percent sign and two hex
    // digits; blanks and UTF-8 letters stay. Encoding the percent sign itself keeps a star named
    // "a%2Fb" apart from "a/b", and encoding the slash keeps "../x" inside output.
    const Case cases[] = {
        {"RZ Cas", "output/obs_RZ Cas.lst"},
        {"δ Lib", "output/obs_δ Lib.lst"},
        {"../x", "output/obs_..%2Fx.lst"},
        {"a/b\\c", "output/obs_a%2Fb%5Cc.lst"},
        {"a_b_c", "output/obs_a_b_c.lst"},
        {"/", "output/obs_%2F.lst"},
        {"50%", "output/obs_50%25.lst"},
        {"bell\a esc\x1b[31m", "output/obs_bell%07 esc%1B[31m.lst"},
    };
    for (const Case& c : cases) EXPECT_EQ(starSearchPath(c.name), c.path);
}

// A search whose Sun record is fixed (ra, de given) and whose calls are
// counted.
// The report and the refusal of one search, one of them empty.
struct Outcome {
    std::string report, refusal;
};

// The count is not reset by run, so each case makes its own Search. A refusal thrown as Error
// comes back as text, which lets a test compare report and refusal side by side.
struct Search {
    Observatory obs{49.0, 20.0, 300};
    SearchLimits limits;
    // From here the Sun's altitude is minus the latitude, -49 at the default site, at any time.
    Equatorial sun{0.0, -90.0};  // at the south celestial pole
    int sunCalls = 0;

    Outcome run(const Star& star, double jd0) {
        // The sky asks for the Sun once per candidate, although altitudes are needed at three
        // instants; the expected counts below depend on that.
        StandardSearchSky sky(obs, [this](double) {
            ++sunCalls;
            return sun;
        });
        try {
            return {renderSearch(searchStar(star, jd0, limits, sky)), ""};
        } catch (const Error& refusal) {
            return {"", refusal.what()};
        }
    }
};

// A star at the north celestial pole stands at the latitude all the time.
Star polarStar(double p = 1.0, double dur = 0.25) {
    // With p = 1 and dur = 0.25 the eclipse lasts six hours, three on either side of the minimum.
    return Star("Pol Zor", 0.0, 90.0, kMidnight, p, dur, "", "");
}

TEST(SearchStar, RefusesSearchesThatCouldNotEnd) {
    struct Case {
        double p, maxTime, minAlt;
        std::string reason;
    };
    // A period can be positive and still be too short: doubles near JD 2458855 lie about 4.7e-10
    // apart, so adding half of 1e-12 leaves the date unchanged and the loop would never advance.
    // The interval may be negative but not infinite.
    const Case cases[] = {
        {0, 365, 20, "its period (0 days) is not a positive number"},
        {-1.5, 365, 20, "its period (-1.5 days) is not a positive number"},
        {kNan, 365, 20, "its period (nan days) is not a positive number"},
        {kInf, 365, 20, "its period (inf days) is not a positive number"},
        {1, kNan, 20, "the search interval (nan days) is not a finite number"},
        {1, kInf, 20, "the search interval (inf days) is not a finite number"},
        {1, -kInf, 20, "the search interval (-inf days) is not a finite number"},
        {1, 365, kNan, "the minimal altitude is not a number"},
        {1e-12, 365, 20,
         "its period (1e-12 days) is too short to step from minimum to minimum at these dates"},
        {1e-300, 365, 20,
         "its period (1e-300 days) is too short to step from minimum to minimum at these dates"},
    };
    for (const Case& c : cases) {
        Search search;
        search.limits.maxTime = c.maxTime;
        search.limits.minAlt = c.minAlt;
        Outcome result = search.run(polarStar(c.p), kMidnight + 0.3);
        EXPECT_EQ(result.refusal, "Star \"Pol Zor\" cannot be searched: " + c.reason);
        EXPECT_EQ(result.report, "");
        // The refusal comes before any candidate is examined.
        EXPECT_EQ(search.sunCalls, 0);
    }
}

TEST(SearchStar, NoObservationWantedExaminesNothing) {
    for (long long n : {0LL, -3LL}) {
        Search search;
        search.limits.n = n;
        Outcome result = search.run(polarStar(), kMidnight);
        EXPECT_EQ(result.report, "Nothing found!");
        EXPECT_EQ(result.refusal, "");
        EXPECT_EQ(search.sunCalls, 0);
    }
}

TEST(SearchStar, TheIntervalBoundsTheCandidatesExamined) {
    // The steps are half a period long: an interval of 2 days holds 4 steps of 0.5, so 5
    // candidates with the first. The first is examined even when the interval is negative.
    struct Case {
        double maxTime;
        int candidates;
    };
    // Minima every half day from jd0; the one at jd0 + maxTime is the last.
    const Case cases[] = {{-5, 1}, {0, 1}, {0.49, 1}, {0.5, 2}, {2, 5}, {2.1, 5}};
    for (const Case& c : cases) {
        Search search;
        search.limits.maxTime = c.maxTime;
        // The star stays at 49, so the wanted number is never reached and the interval alone ends
        // the search.
        search.limits.minAlt = 80;  // nothing is accepted
        Outcome result = search.run(polarStar(), kMidnight);
        EXPECT_EQ(result.report, "Nothing found!");
        EXPECT_EQ(search.sunCalls, c.candidates) << c.maxTime;
    }
}

TEST(SearchStar, AcceptedMinimaInTimeOrderFromTheNearest) {
    Search search;
    search.limits.n = 3;
    // jd0 a little over a quarter period before the minimum at kMidnight
    // + 1: the nearest is the secondary half a day earlier.
    Outcome result = search.run(polarStar(), kMidnight + 0.7);
    EXPECT_EQ(result.refusal, "");
    // The first minimum found, JD 2458856.0, lies before the starting date 2458856.2, because the
    // search begins at the nearest minimum, not the next one. The second line carries the date of
    // its middle, 8 January, although that eclipse starts at 21:00 the day before.
    EXPECT_EQ(result.report,
              "2458856.00000       07.01.2020    09:00 - 12:00 - 15:00        S    49 - 49 - 49 deg"
              "        Sun: -49 - -49 - -49 deg\n"
              "2458856.50000       08.01.2020    21:00 - 00:00 - 03:00        P    49 - 49 - 49 deg"
              "        Sun: -49 - -49 - -49 deg\n"
              "2458857.00000       08.01.2020    09:00 - 12:00 - 15:00        S    49 - 49 - 49 deg"
              "        Sun: -49 - -49 - -49 deg\n");
    EXPECT_EQ(search.sunCalls, 3);
}

TEST(SearchStar, StarAltitudeIsRoundedAndSunAltitudeIsNot) {
    struct Case {
        double lat, minAlt, maxSun;
        bool accepted;
    };
    const Case cases[] = {
        {19.6, 20, -10, true},    // star 19.6 rounds to 20
        {20.4, 20.4, -10, false},  // star 20.4 rounds to 20, below 20.4
        {18.4, 18.4, -10, false},
        {49, 49, -10, true},       // equal passes
        {9.6, 9, -10, false},      // Sun at -9.6 is above -10
        {9.6, 9, -9.5, true},      // and rounds to -10 in the line
    };
    for (const Case& c : cases) {
        Search search;
        // One latitude sets both altitudes, the star's at lat and the Sun's at minus lat.
        search.obs.lat = c.lat;
        search.limits.minAlt = c.minAlt;
        search.limits.maxSun = c.maxSun;
        // Leaves a single candidate, so the report shows whether that one passed.
        search.limits.maxTime = 0;
        Outcome result = search.run(polarStar(), kMidnight);
        EXPECT_EQ(result.report != "Nothing found!", c.accepted) << c.lat << " " << result.report;
    }
}

TEST(SearchStar, ZeroDurationGivesOneInstantThreeTimes) {
    Search search;
    search.limits.n = 1;
    Outcome result = search.run(polarStar(1.0, 0.0), kMidnight);
    EXPECT_EQ(result.report,
              "2458855.50000       07.01.2020    00:00 - 00:00 - 00:00        P    49 - 49 - 49 deg"
              "        Sun: -49 - -49 - -49 deg\n");
}

TEST(SearchStar, ASearchThatWouldRunForHoursIsStopped) {
    Search search;
    Star hidden("Low Zor", 0.0, -90.0, kMidnight, 1e-4, 0.1, "", "");  // never rises at 49 N
    search.limits.maxTime = 1000;  // twenty million candidates
    Outcome result = search.run(hidden, kMidnight);
    // Half a period is 0.00005 day, so 10 million steps span 500 days. The date ends in .49915
    // rather than .5 because each addition to a JD is rounded to the spacing of doubles, losing
    // about 8.5e-11 day a step. Computing the dates by multiplication would change this text.
    EXPECT_EQ(result.refusal,
              "Star \"Low Zor\" cannot be searched: the search examined 10000000 minima, up to JD "
              "2459355.49915, and found 0 observable without finishing; shorten the search interval");
    // The message above spells the limit out, so changing kMaxCandidates means changing that text
    // and its date too.
    EXPECT_EQ(search.sunCalls, kMaxCandidates);
}

TEST(SearchStar, AnEclipseBeyondTheCalendarIsRefused) {
    Search search;
    // More than one is wanted so that the search goes on from the minimum at lastNoon to the next,
    // half a day later, at 0 h of the year 10000. The refusal then replaces the whole report,
    // including the minimum that fitted the calendar.
    search.limits.n = 3;
    const double lastNoon = 5373484.0;  // 31 December 9999, 12 h UT
    Star star("Late Zor", 0.0, 90.0, lastNoon, 1.0, 0.25, "", "");
    Outcome result = search.run(star, lastNoon);
    EXPECT_EQ(result.refusal,
              "Star \"Late Zor\" cannot be searched: its eclipse at JD 5373484.5 falls outside "
              "the years 1 to 9999");
}

TEST(SearchStar, AHugeIntervalIsFineWhenTheWantedMinimaAreFound) {
    Search search;
    // Finite, so it is accepted. The limit on candidates counts those examined, not those the
    // interval could hold, and the search stops at the twentieth find.
    search.limits.maxTime = 1e300;
    search.limits.n = 20;
    Outcome result = search.run(polarStar(1e-4), kMidnight);
    EXPECT_EQ(result.refusal, "");
    EXPECT_EQ(search.sunCalls, 20);
}

// The precise sky passes over hopeless candidates with the closed formulas;
// what it finds must be what it finds when it examines every candidate.
TEST(PreciseSearch, PassingOverHopelessCandidatesChangesNothing) {
    struct ExaminesAll : PreciseSearchSky {
        using PreciseSearchSky::PreciseSearchSky;
        // Returning true sends each candidate to the full examination. The shortcut being tested
        // may return false only for a candidate that the full examination would reject.
        bool mayPass(const Star&, const double (&)[3], double, double) override { return true; }
    };
    const Observatory obs{-33.9, 18.4, 1500};
    SearchLimits limits;
    limits.maxTime = 120;
    limits.n = 40;
    std::size_t found = 0;
    for (const Star& star : {Star("A", 100.0, -60.0, 2459000.31, 0.37, 0.1, "", ""),
                             Star("B", 250.0, 10.0, 2459000.77, 1.7, 0.05, "", ""),
                             Star("C", 20.0, -20.0, 2459000.5, 3.1, 0.08, "", "")}) {
        for (double minAlt : {0.0, 30.0}) {
            limits.minAlt = minAlt;
            PreciseSearchSky quick(obs);
            ExaminesAll thorough(obs);
            const auto a = searchStar(star, 2459100.5, limits, quick);
            const auto b = searchStar(star, 2459100.5, limits, thorough);
            // Has to stop the test on a mismatch, because the loop below indexes b by the size of
            // a.
            ASSERT_EQ(a.size(), b.size()) << star.name << " " << minAlt;
            for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].jd, b[i].jd);
            found += a.size();
        }
    }
    // Two empty lists would also agree, so this makes sure that the comparison covered real finds.
    EXPECT_GT(found, 20u);
}

}  // namespace
}  // namespace kelvarix
