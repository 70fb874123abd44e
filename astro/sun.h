#pragma once
// Low-accuracy position of the Sun and the mean obliquity of the ecliptic.
// Source: Meeus, Astronomical Algorithms, 2nd ed., chapters 25 and 22.
#include "astro/equatorial.h"

namespace kelvarix {

// Geometric position of the Sun, low accuracy (Meeus ch. 25): L0 (25.2),
// M (25.3), the equation of the centre C, and right ascension and
// declination from the true longitude L0 + C (25.6, 25.7) with the mean
// obliquity (22.3). No nutation, no aberration; latitude taken as 0.
//   jd: Julian Date; T = (jd - 2451545) / 36525 with no Delta T applied.
// Returns ra within -180..180 (not reduced) and de within -90..90, degrees.
Equatorial SunCoordinates(double jd);

// Mean obliquity of the ecliptic, Laskar (Meeus 22.3).
//   T: Julian centuries from J2000.0; the formula holds for |T| <= 100.
// Returns degrees.
double meanObliquity(double T);

}  // namespace kelvarix
