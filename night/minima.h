#pragma once
// Prediction of a star's minima from its linear light elements: a primary
// minimum at t0 + E·p for every whole epoch E, a secondary one at every half.
#include <array>
#include <cstddef>
#include <string_view>

#include "astro/horizon.h"
#include "catalogue/star.h"
#include "common/error.h"

namespace kelvarix {

enum class MinimumKind : unsigned char { primary, secondary };

// One predicted minimum. Left unset when made without a value (as in the
// slots of WindowMinima, filled only up to their count).
struct Minimum {
    double jd;   // JD, UT
    double alt;  // the star's altitude at jd, degrees
    MinimumKind kind;
};

// A star's minima within half a day of an instant, in ascending order of
// epoch: at most 21 (the candidates of a period under one day).
struct WindowMinima {
    static constexpr std::size_t kMost = 21;
    std::size_t count = 0;
    // Only the first `count` of each are set: a night list makes millions of
    // these, and clearing them all took as long as filling them.
    std::array<double, kMost> epoch;  // epochs, whole for primary, halves for secondary
    std::array<Minimum, kMost> at;
};

// The minima within half a day of jd (JD), with the star's altitude at each.
// Throws Error when the period is 0.
WindowMinima windowMinima(const Star& star, double jd, const SiteTerms& site);

// Only their epochs and times, which cost no trigonometry: alt is left 0 and
// kind primary. Throws Error when the period is 0.
WindowMinima minimaTimes(const Star& star, double jd);

// The same from the star's epoch t0 (JD) and period p alone; p must not be 0.
WindowMinima minimaTimesOf(double t0, double p, double jd);

// The error of a star whose period is 0, which has no minima.
Error periodIsZero(std::string_view name);

// The kind of the minimum at a whole or half epoch (also below epoch 0).
MinimumKind kindOfEpoch(double epoch);

// How an eclipse of the star is sampled: dur·p long, one point every
// `step` periods (0.01, or 0.001 when dur <= 0.1), the first at the minimum's
// epoch − dur/2; no points for a duration that is 0, negative or not a
// number. Throws Error when a track would be longer than 100000 points (a
// duration of 1000 periods is a catalogue error).
struct EclipseSampling {
    double step = 0;  // periods between points
    std::size_t count = 0;
};
EclipseSampling eclipseSampling(const Star& star);

}  // namespace kelvarix
