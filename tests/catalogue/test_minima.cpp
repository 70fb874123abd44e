/*
 * Pins down how Star::Minima finds the eclipse minima near an instant and samples each eclipse,
 * and how AltAz delivers its altitudes. Minima rounds (jd - t0) / p to the nearest epoch N, tries
 * whole and half epochs around it, keeps in min the times within half a day of jd, and builds one
 * track in part for each kept minimum. Many elements are chosen so that binary arithmetic is
 * exact, which lets the tests compare with EXPECT_EQ. Zero periods and oversized durations throw
 * Error, while NaN leads to missing minima or empty tracks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "astro/horizon.h"
#include "catalogue/star.h"
#include "common/error.h"

namespace kelvarix {
namespace {

const Observatory kSite{49.0, 20.0, 0.0};
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// With the default duration of 0 the eclipse tracks are empty, so tests of the minima alone can
// leave it out.
Star makeStar(double t0, double p, double dur = 0, std::string name = "XY Abc") {
    return Star(std::move(name), 250.1, 37.2, t0, p, dur, "", "EA");
}

// Epochs of the minima found, from the times: (t - t0) / p.
std::vector<double> foundEpochs(const Star& s) {
    std::vector<double> epochs;
    // Undoes t = t0 + epoch * p. With p = 1/16 and a whole t0 nothing is lost to rounding, so the
    // epochs can be compared exactly.
    for (double t : s.min.jd) epochs.push_back((t - s.t0) / s.p);
    return epochs;
}

// times and kinds run in parallel: kind 0 is a minimum at a whole epoch, kind 1 one at a half
// epoch.
struct SurvivorCase {
    const char* what;
    double t0, p, jd;
    std::vector<double> times;
    std::vector<double> kinds;
};

TEST(Minima, SurvivorsOfTheCandidates) {
    const SurvivorCase cases[] = {
        // quotient 1333.67 -> N 1334; epoch 1333 lies exactly 0.5 day before
        // and is dropped.
        {"short period", 2458000.25, 0.75, 2459000.5, {2459000.375, 2459000.75}, {1, 0}},
        // N = 400; the five candidates are 2.5 days apart.
        {"long period", 2458000.5, 2.5, 2459000.5, {2459000.5}, {0}},
        // p of exactly 1 takes the five candidates -1 .. 1.
        {"period one", 2459000.0, 1.0, 2459000.2, {2459000.0, 2459000.5}, {0, 1}},
        {"no minimum", 2458000.5, 3.0, 2459001.9, {}, {}},
        // epochs ascend while the times descend
        {"negative period", 2459000.0, -3.0, 2459001.9, {2459001.5}, {1}},
    };
    for (const SurvivorCase& c : cases) {
        SCOPED_TRACE(c.what);
        Star s = makeStar(c.t0, c.p);
        s.Minima(c.jd, kSite);
        EXPECT_EQ(s.min.jd, c.times);
        EXPECT_EQ(s.min.kind, c.kinds);
        ASSERT_EQ(s.min.alt.size(), c.times.size());
        for (std::size_t i = 0; i < c.times.size(); ++i)
            EXPECT_EQ(s.min.alt[i], EQ2Alt(c.times[i], s.ra, s.de, kSite.lon, kSite.lat));
        EXPECT_EQ(s.part.jd.size(), c.times.size());
        EXPECT_EQ(s.part.alt.size(), c.times.size());
    }
}

TEST(Minima, NearestEpochRoundsHalvesToEven) {
    // p = 1/16 day: all 21 candidates fall in the window, so the first one
    // found is N - 5. Quotients 2.5 and 3.5 exactly.
    struct Case {
        double quotient, firstEpoch;
    };
    // Halves go to the even neighbour: 2.5 gives N = 2 and a first epoch of -3, 3.5 gives N = 4
    // and -1, -2.5 gives N = -2 and -7. Rounding away from zero would turn the first into -2 and
    // the last into -8.
    for (Case c : {Case{2.5, -3.0}, Case{3.5, -1.0}, Case{-2.5, -7.0}}) {
        Star s = makeStar(2459000.0, 0.0625);
        s.Minima(2459000.0 + c.quotient * 0.0625, kSite);
        ASSERT_EQ(s.min.size(), 21u) << c.quotient;
        EXPECT_EQ(foundEpochs(s).front(), c.firstEpoch) << c.quotient;
    }
}

TEST(Minima, KindsBeforeTheEpochOfTheElements) {
    Star s = makeStar(2459000.0, 0.0625);
    s.Minima(2459000.0 - 0.25, kSite);  // N = -4, candidates -9 .. 1
    std::vector<double> epochs = foundEpochs(s);
    ASSERT_EQ(epochs.size(), 21u);
    for (std::size_t i = 0; i < epochs.size(); ++i) {
        EXPECT_EQ(epochs[i], -9.0 + 0.5 * static_cast<double>(i));
        // The floor test also holds below zero: floor(-3.5) is -4, so -3.5 is a half epoch. A
        // remainder compared with 0.5 would miss it, since fmod(-3.5, 1) is -0.5.
        EXPECT_EQ(s.min.kind[i], std::floor(epochs[i]) == epochs[i] ? 0.0 : 1.0) << epochs[i];
    }
    EXPECT_EQ(s.min.kind[10], 0.0);  // epoch -4
    EXPECT_EQ(s.min.kind[11], 1.0);  // epoch -3.5
}

TEST(Minima, VeryShortPeriodsReachOnlyFivePeriods) {
    Star s = makeStar(2459000.0, 0.05);
    s.Minima(2459000.0, kSite);
    ASSERT_EQ(s.min.size(), 21u);
    // Five periods of 0.05 day reach only 0.25 day to each side, so the limit on candidates ends
    // the list before the half-day window does. 0.05 is not exact in binary, hence the tolerance.
    EXPECT_NEAR(s.min.jd.front(), 2459000.0 - 0.25, 1e-9);
    EXPECT_NEAR(s.min.jd.back(), 2459000.0 + 0.25, 1e-9);
}

TEST(Minima, TrackLengthsFollowTheDuration) {
    struct Case {
        double dur, dt;
        std::size_t points;
    };
    // Duration and step are fractions of the period. Up to 0.1 the step is 0.001, and for 0.12 it
    // is 0.01, which gives 0.12 / 0.01 = 12 points. Zero and negative durations give none.
    const Case cases[] = {
        {0.0, 0.001, 0}, {0.08, 0.001, 80}, {0.1, 0.001, 100}, {0.12, 0.01, 12}, {-0.3, 0.001, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dur);
        Star s = makeStar(2458000.25, 0.75, c.dur);
        s.Minima(2459000.5, kSite);
        ASSERT_EQ(s.part.jd.size(), 2u);  // one track per minimum, even when empty
        ASSERT_EQ(s.part.alt.size(), 2u);
        for (std::size_t j = 0; j < 2; ++j) {
            const std::vector<double>& times = s.part.jd[j];
            ASSERT_EQ(times.size(), c.points);
            ASSERT_EQ(s.part.alt[j].size(), c.points);
            if (c.points == 0) continue;
            double e = (s.min.jd[j] - s.t0) / s.p;
            double start = e - c.dur / 2;
            EXPECT_EQ(times.front(), s.t0 + start * s.p);
            // The end of the eclipse itself is not sampled: for duration 0.1 the 100 points run
            // from e - 0.05 to e + 0.049. The expression keeps this order of operations because
            // the comparison is exact.
            EXPECT_EQ(times.back(), s.t0 + (start + static_cast<double>(c.points - 1) * c.dt) * s.p);
            EXPECT_EQ(s.part.alt[j].back(), EQ2Alt(times.back(), s.ra, s.de, kSite.lon, kSite.lat));
        }
    }
}

TEST(Minima, ReplacesTheResultsOfTheLastNight) {
    Star s = makeStar(2458000.25, 0.75, 0.12);
    s.Minima(2459000.5, kSite);
    // The first night has two minima and this one three, so results appended instead of replaced
    // would show as five.
    s.Minima(2459001.9, kSite);  // a later night
    Star fresh = makeStar(2458000.25, 0.75, 0.12);
    fresh.Minima(2459001.9, kSite);
    EXPECT_EQ(s.min.jd, fresh.min.jd);
    EXPECT_EQ(s.part.jd, fresh.part.jd);
    EXPECT_EQ(s.part.alt, fresh.part.alt);
}

TEST(Minima, PeriodZeroFailsNamingTheStar) {
    Star s = makeStar(2459000.0, 0.0, 0.1, "V1234 Cyg");
    try {
        s.Minima(2459000.5, kSite);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "star \"V1234 Cyg\": period is 0");
    }
}

// NaN fails every ordered comparison, so a candidate has to be accepted for lying inside the
// window. A check that only rejected times outside it would let NaN through as a minimum.
TEST(Minima, OddNumbersFlowOnWithoutMinima) {
    struct Case {
        const char* what;
        double t0, p, dur;
    };
    const Case cases[] = {
        {"NaN period", 2459000.0, kNaN, 0.1},   {"NaN epoch", kNaN, 0.7, 0.1},
        {"infinite period", 2459000.0, kInf, 0.1}, {"epoch far away", -1e300, 0.7, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Star s = makeStar(c.t0, c.p, c.dur);
        s.Minima(2459001.9, kSite);
        EXPECT_EQ(s.min.size(), 0u);
        EXPECT_TRUE(s.part.jd.empty());
    }
}

TEST(Minima, TinyPeriodStaysWithinTheCandidates) {
    // The half-epoch offsets vanish beside an epoch of 1e300: 21 equal minima.
    Star s = makeStar(2459000.0, 1e-300, 0.1);
    s.Minima(2459001.9, kSite);
    // Every candidate falls at about 2459001.9, inside the window, and equal times are not merged.
    EXPECT_EQ(s.min.size(), 21u);
    EXPECT_EQ(s.part.jd.size(), 21u);
}

TEST(Minima, NaNDurationGivesEmptyTracksAndHugeDurationFails) {
    Star s = makeStar(2458000.25, 0.75, kNaN);
    s.Minima(2459000.5, kSite);
    ASSERT_EQ(s.part.jd.size(), 2u);
    // The duration plays no part in finding minima, so both are still there, each with an empty
    // track.
    EXPECT_TRUE(s.part.jd[0].empty());

    // At a step of 0.01, a duration of 1e12 would ask for 1e14 points. The call must end in an
    // Error, not in an attempt to allocate them.
    for (double dur : {1e12, kInf}) {
        Star huge = makeStar(2458000.25, 0.75, dur, "RZ Cas");
        EXPECT_THROW(huge.Minima(2459000.5, kSite), Error) << dur;
    }
}

TEST(AltAz, SavesOrReturns) {
    const std::vector<double> jd = {2459002.2, 2459002.3, 2459002.4};
    Star s = makeStar(2458000.25, 0.75);
    std::vector<double> returned = s.AltAz(jd, kSite, false);
    EXPECT_TRUE(s.alt.empty());
    ASSERT_EQ(returned.size(), 3u);
    EXPECT_EQ(returned[1], EQ2Alt(jd[1], s.ra, s.de, kSite.lon, kSite.lat));

    // Saving is the default: the altitudes then go to alt and the returned vector is empty. With
    // false it is the other way round, and alt stays untouched.
    EXPECT_TRUE(s.AltAz(jd, kSite).empty());
    EXPECT_EQ(s.alt, returned);
}

}  // namespace
}  // namespace kelvarix
