#pragma once
// One minimum as the machine-readable outputs (CSV, JSON, iCalendar) carry
// it: the star, the instants of the minimum and of the span to observe, and
// the circumstances at them.
#include <string>

#include "catalogue/star.h"
#include "night/astronomy.h"
#include "night/minima.h"

namespace kelvarix {

struct MinimumDetails {
    std::string star;  // the catalogue's name, UTF-8
    std::string type;  // the heading the star stands under in the catalogue
    MinimumKind kind = MinimumKind::primary;
    double jd = 0;     // the minimum, JD (UT)
    double start = 0;  // the span to observe (the eclipse, or the chosen part), JD (UT)
    double end = 0;
    // Altitudes are geometric in the standard astronomy, apparent and
    // refracted in the precise one.
    double starAlt[3] = {0, 0, 0};  // the star's altitude at start, minimum and end, degrees
    double airmass[3] = {0, 0, 0};  // the airmass there; NaN with the star below the horizon
    double sunAlt = 0;              // the Sun's altitude at the minimum, degrees
    double moonAlt = 0;             // the Moon's altitude at the minimum, degrees
    double moonIllumination = 0;    // illuminated fraction of the Moon's disc, 0..1
    double moonDistance = 0;        // angle between the Moon and the star, degrees
};

// The airmass at an apparent altitude (degrees): Pickering's formula (2002),
// good down to the horizon; NaN at or below it.
double airmass(double altitudeDeg);

// The details of the minimum of `star` at jd (JD, UT) observed over
// [start, end], with the run's astronomy.
MinimumDetails describeMinimum(const Astronomy& astronomy, const Star& star, double jd, MinimumKind kind,
                               double start, double end);

}  // namespace kelvarix
