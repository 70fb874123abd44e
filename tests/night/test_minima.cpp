/*
 * Checks which minima a star has strictly within half a day of a given jd, with their kinds,
 * altitudes and eclipse tracks, mostly against worked numbers. Most tests build a star with
 * makeStar, run it through computeStarNight by way of nightOf, and take the result apart with
 * times, kinds or foundEpochs. Extreme periods, epochs and durations follow, then a comparison of
 * minimaTimes with a plain loop over the candidates. The last test alone uses a full night grid,
 * to check the altitude track.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <array>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "astro/horizon.h"
#include "night/minima.h"
#include "night/night_window.h"
#include "night/standard_night.h"
#include "night/star_night.h"
#include "common/error.h"

namespace kelvarix {
namespace {

const Observatory kSite{49.0, 20.0, 0.0};
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

Star makeStar(double t0, double p, double dur = 0, const char* name = "XY Abc") {
    return Star(name, 250.1, 37.2, t0, p, dur, "", "EA");
}

// The star's night around jd at kSite (no altitude track).
StarNight nightOf(const Star& s, double jd) {
    // Only the site and jd_night are filled in, so the minima and eclipse tracks can be tested
    // without building a night grid. siteTerms takes the longitude before the latitude.
    NightSky sky;
    sky.site = siteTerms(kSite.lon, kSite.lat);
    sky.jd_night = jd;
    return computeStarNight(s, sky);
}

std::vector<double> times(const StarNight& n) {
    std::vector<double> out;
    for (const Minimum& m : n.minima) out.push_back(m.jd);
    return out;
}

std::vector<MinimumKind> kinds(const StarNight& n) {
    std::vector<MinimumKind> out;
    for (const Minimum& m : n.minima) out.push_back(m.kind);
    return out;
}

// Epochs of the minima found, from the times: (t - t0) / p.
std::vector<double> foundEpochs(const Star& s, const StarNight& n) {
    // The quotient is compared exactly by the callers. That works because they use p = 1/16 and
    // half epochs, so the times are multiples of 1/32 day and neither the subtraction nor the
    // division rounds.
    std::vector<double> epochs;
    for (double t : times(n)) epochs.push_back((t - s.t0) / s.p);
    return epochs;
}

constexpr MinimumKind P = MinimumKind::primary;
constexpr MinimumKind S = MinimumKind::secondary;

// One star and jd with the minima expected; times and kinds run in parallel, in ascending order of
// epoch.
struct SurvivorCase {
    const char* what;
    double t0, p, jd;
    std::vector<double> times;
    std::vector<MinimumKind> kinds;
};

TEST(Minima, SurvivorsOfTheCandidates) {
    const SurvivorCase cases[] = {
        // quotient 1333.67 -> N 1334; epoch 1333 lies exactly 0.5 day before
        // and is dropped.
        {"short period", 2458000.25, 0.75, 2459000.5, {2459000.375, 2459000.75}, {S, P}},
        // N = 400; the five candidates are 2.5 days apart.
        {"long period", 2458000.5, 2.5, 2459000.5, {2459000.5}, {P}},
        // p of exactly 1 takes the five candidates -1 .. 1.
        {"period one", 2459000.0, 1.0, 2459000.2, {2459000.0, 2459000.5}, {P, S}},
        {"no minimum", 2458000.5, 3.0, 2459001.9, {}, {}},
        // epochs ascend while the times descend
        {"negative period", 2459000.0, -3.0, 2459001.9, {2459001.5}, {S}},
    };
    for (const SurvivorCase& c : cases) {
        SCOPED_TRACE(c.what);
        Star s = makeStar(c.t0, c.p);
        StarNight n = nightOf(s, c.jd);
        // Exact equality holds because the elements are binary fractions: epoch 1333.5 gives
        // 2458000.25 + 1333.5 * 0.75 = 2459000.375 without rounding.
        EXPECT_EQ(times(n), c.times);
        EXPECT_EQ(kinds(n), c.kinds);
        for (std::size_t i = 0; i < n.minima.size(); ++i)
            EXPECT_EQ(n.minima[i].alt, EQ2Alt(c.times[i], s.ra, s.de, kSite.lon, kSite.lat));
        // The stars here have a duration of 0, yet each minimum still has its own eclipse entry.
        EXPECT_EQ(n.eclipses.size(), c.times.size());
    }
}

TEST(Minima, NearestEpochRoundsHalvesToEven) {
    // p = 1/16 day: all 21 candidates fall in the window, so the first one
    // found is N - 5. Quotients 2.5 and 3.5 exactly.
    struct Case {
        double quotient, firstEpoch;
    };
    // 2.5 rounds to 2, so the first epoch is 2 - 5 = -3; 3.5 rounds to 4 and gives -1; -2.5 rounds
    // to -2 and gives -7. Rounding halves away from zero would give -2 and -8 for the first and
    // last.
    for (Case c : {Case{2.5, -3.0}, Case{3.5, -1.0}, Case{-2.5, -7.0}}) {
        Star s = makeStar(2459000.0, 0.0625);
        StarNight n = nightOf(s, 2459000.0 + c.quotient * 0.0625);
        ASSERT_EQ(n.minima.size(), 21u) << c.quotient;
        EXPECT_EQ(foundEpochs(s, n).front(), c.firstEpoch) << c.quotient;
    }
}

TEST(Minima, KindsBeforeTheEpochOfTheElements) {
    Star s = makeStar(2459000.0, 0.0625);
    StarNight n = nightOf(s, 2459000.0 - 0.25);  // N = -4, candidates -9 .. 1
    std::vector<double> epochs = foundEpochs(s, n);
    ASSERT_EQ(epochs.size(), 21u);
    for (std::size_t i = 0; i < epochs.size(); ++i) {
        EXPECT_EQ(epochs[i], -9.0 + 0.5 * static_cast<double>(i));
        // Whole epochs are primary and half epochs secondary, below zero too: floor(-3.5) is -4,
        // which differs from -3.5, so that minimum is secondary.
        EXPECT_EQ(n.minima[i].kind, std::floor(epochs[i]) == epochs[i] ? P : S) << epochs[i];
    }
    // Index 10 is N itself, as the list starts ten half steps before it.
    EXPECT_EQ(n.minima[10].kind, P);  // epoch -4
    EXPECT_EQ(n.minima[11].kind, S);  // epoch -3.5
}

// The candidates end at N - 5 and N + 5, so a period of 0.05 day reaches only 0.25 day to each
// side, although the window is open to 0.5 day. The tolerance is needed because 0.05 has no exact
// binary form.
TEST(Minima, VeryShortPeriodsReachOnlyFivePeriods) {
    Star s = makeStar(2459000.0, 0.05);
    StarNight n = nightOf(s, 2459000.0);
    ASSERT_EQ(n.minima.size(), 21u);
    EXPECT_NEAR(n.minima.front().jd, 2459000.0 - 0.25, 1e-9);
    EXPECT_NEAR(n.minima.back().jd, 2459000.0 + 0.25, 1e-9);
}

TEST(Minima, TrackLengthsFollowTheDuration) {
    // dur and dt are fractions of the period, not days. A duration of 0.08 around epoch 1334
    // starts at 1333.96 and takes 80 steps of 0.001, so the last point is 1334.039 and the end at
    // 1334.04 is left out. A zero or negative duration gives no points.
    struct Case {
        double dur, dt;
        std::size_t points;
    };
    const Case cases[] = {
        {0.0, 0.001, 0}, {0.08, 0.001, 80}, {0.1, 0.001, 100}, {0.12, 0.01, 12}, {-0.3, 0.001, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dur);
        Star s = makeStar(2458000.25, 0.75, c.dur);
        StarNight n = nightOf(s, 2459000.5);
        ASSERT_EQ(n.eclipses.size(), 2u);  // one track per minimum, even when empty
        for (std::size_t j = 0; j < 2; ++j) {
            const std::vector<double>& times = n.eclipses[j].jd;
            ASSERT_EQ(times.size(), c.points);
            ASSERT_EQ(n.eclipses[j].alt.size(), c.points);
            // front() and back() below are undefined on an empty track.
            if (c.points == 0) continue;
            // For this star the epochs come back exactly as 1333.5 and 1334. Elements that made
            // the division round could break the exact comparisons below.
            double e = (n.minima[j].jd - s.t0) / s.p;
            double start = e - c.dur / 2;
            EXPECT_EQ(times.front(), s.t0 + start * s.p);
            EXPECT_EQ(times.back(), s.t0 + (start + static_cast<double>(c.points - 1) * c.dt) * s.p);
            EXPECT_EQ(n.eclipses[j].alt.back(), EQ2Alt(times.back(), s.ra, s.de, kSite.lon, kSite.lat));
        }
    }
}

TEST(Minima, PeriodZeroFailsNamingTheStar) {
    Star s = makeStar(2459000.0, 0.0, 0.1, "V1234 Cyg");
    try {
        nightOf(s, 2459000.5);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "star \"V1234 Cyg\": period is 0");
    }
}

// NaN fails the comparison with the window, so such candidates drop out without an error. An
// infinite period gives infinite or NaN times, and near 1e300 neighbouring doubles lie so far
// apart that no candidate lands within half a day of jd.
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
        StarNight n = nightOf(makeStar(c.t0, c.p, c.dur), 2459001.9);
        EXPECT_TRUE(n.minima.empty());
        EXPECT_TRUE(n.eclipses.empty());
    }
}

TEST(Minima, TinyPeriodStaysWithinTheCandidates) {
    // The half-epoch offsets vanish beside an epoch of 1e300: 21 equal minima.
    StarNight n = nightOf(makeStar(2459000.0, 1e-300, 0.1), 2459001.9);
    EXPECT_EQ(n.minima.size(), 21u);
    EXPECT_EQ(n.eclipses.size(), 21u);
}

TEST(Minima, NaNDurationGivesEmptyTracksAndHugeDurationFails) {
    StarNight n = nightOf(makeStar(2458000.25, 0.75, kNaN), 2459000.5);
    // Unlike a NaN period, a NaN duration leaves the two minima in place, each with a track of no
    // points.
    ASSERT_EQ(n.eclipses.size(), 2u);
    EXPECT_TRUE(n.eclipses[0].jd.empty());

    // Also where the night holds no minimum: the catalogue is at fault.
    for (double jd : {2459000.5, 2459001.9}) {
        for (double dur : {1e12, kInf}) {
            EXPECT_THROW(nightOf(makeStar(2458000.5, 3.0, dur, "RZ Cas"), jd), Error) << dur << " " << jd;
        }
    }
}

// Every candidate tried, one after the other: the rule that the search for
// the candidates inside must match, minimum for minimum and bit for bit.
std::vector<std::pair<double, double>> everyCandidateInside(double t0, double p, double jd) {
    const double nearest = std::nearbyint((jd - t0) / p);
    // A negative period is also below 1, so p = -3 tries 21 candidates from N - 5 to N + 5.
    // Exactly 1, longer periods and NaN try five, from N - 1 to N + 1.
    const double first = p < 1 ? -5.0 : -1.0;
    const int count = p < 1 ? 21 : 5;
    std::vector<std::pair<double, double>> inside;
    for (int k = 0; k < count; ++k) {
        const double epoch = nearest + (first + k * 0.5);
        // The grouping matters for equality to the last bit: the half-step offset is exact, so
        // forming the epoch rounds once, before it is multiplied by p.
        const double time = t0 + epoch * p;
        // The bound is strict at both ends, and a NaN time fails it.
        if (std::abs(time - jd) < 0.5) inside.emplace_back(epoch, time);
    }
    return inside;
}

TEST(Minima, TheCandidatesInsideAreThoseOfTryingEveryOne) {
    // The fixed seed repeats the same cases on every run, so a failure can be reproduced.
    std::mt19937_64 random(20261218);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double periods[] = {1e-4, 0.001, 0.05, 0.0625, 0.1, 0.25, 1.0 / 3, 0.5, 0.75, 0.999999,
                              1.0,  1.5,   2.0,  7.3,    100.0, 1e7};
    std::vector<std::array<double, 3>> cases;  // t0, p, jd
    for (double p : periods) {
        for (int i = 0; i < 4000; ++i) {
            // One epoch in sixteen lies near 9e8, where doubles are about 1.2e-7 day apart instead
            // of about 5e-10, so rounding weighs more.
            const double t0 = (i % 16 == 5 ? 9e8 : 2440000.0) + 20000.0 * unit(random);
            const double jd = 2459000.0 + 2.0 * unit(random);
            // Half of them with a minimum exactly half a day from jd, where
            // the strict bound decides, some a hair inside or outside it.
            double edge = t0 + std::nearbyint((jd - t0) / p) * p + (i % 4 < 2 ? 0.5 : -0.5);
            if (i % 8 == 1) edge = std::nextafter(edge, 0.0);
            if (i % 8 == 3) edge = std::nextafter(edge, kInf);
            // Even i take the edge and odd i the random jd. Every third period is negated; its
            // whole epochs fall at the same times with opposite sign, so the edge still suits it.
            cases.push_back({t0, p * (i % 3 == 0 ? -1 : 1), i % 2 ? jd : edge});
        }
    }
    // Far from today's numbers, where rounding reaches a candidate's step:
    // epochs that collapse, times that are no longer finite.
    for (auto [t0, p, jd] : {std::array{2459000.0, 1e-300, 2459001.9}, std::array{-1e300, 0.7, 2459001.9},
                             std::array{2459000.0, 1e-12, 2459000.3}, std::array{1e16, 0.3, 1e16 + 0.1},
                             std::array{1e300, 1e-300, 2459000.0}, std::array{2459000.0, 5e-324, 2459000.0},
                             std::array{kNaN, 0.7, 2459000.0}, std::array{2459000.0, kInf, 2459000.0},
                             std::array{2459000.0, -kInf, 2459000.0}, std::array{2459000.0, 0.3, kInf},
                             std::array{2459000.0, kNaN, 2459000.0}, std::array{2459000.0, 1e300, 2459000.0}})
        cases.push_back({t0, p, jd});
    for (const auto& [t0, p, jd] : cases) {
        const WindowMinima w = minimaTimes(makeStar(t0, p), jd);
        const auto expected = everyCandidateInside(t0, p, jd);
        // The counts must agree before the loop indexes both lists by j. ASSERT stops at the first
        // of some 64000 cases that differs, and the message gives its elements.
        ASSERT_EQ(w.count, expected.size()) << t0 << " " << p << " " << jd;
        for (std::size_t j = 0; j < w.count; ++j) {
            ASSERT_EQ(w.epoch[j], expected[j].first) << t0 << " " << p << " " << jd;
            ASSERT_EQ(w.at[j].jd, expected[j].second) << t0 << " " << p << " " << jd;
        }
    }
}

// The track has one altitude for each time in night.jd, and the sampled first, middle and last
// points must equal a direct EQ2Alt call exactly, not just closely.
TEST(StarNight, AltitudeTrackOnTheNightsGrid) {
    const NightWindow night = makeNightWindow(2459002.0, kSite.lon, 12);
    const Star s = makeStar(2458000.25, 0.75);
    const StarNight n = computeStarNight(s, makeNightSky(night, kSite));
    ASSERT_EQ(n.alt.size(), night.jd.size());
    for (std::size_t k : {std::size_t{0}, n.alt.size() / 2, n.alt.size() - 1})
        EXPECT_EQ(n.alt[k], EQ2Alt(night.jd[k], s.ra, s.de, kSite.lon, kSite.lat)) << k;
}

}  // namespace
}  // namespace kelvarix
