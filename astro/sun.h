#pragma once
#include "astro/equatorial.h"

namespace kelvarix {

// Low-accuracy geometric position of the Sun (Meeus chapter 25) with
// Laskar's mean obliquity (Meeus 22.3). jd: Julian Date used as the time
// argument directly.
Equatorial SunCoordinates(double jd);

// Laskar's mean obliquity of the ecliptic, degrees; T in Julian centuries
// from J2000.0.
double meanObliquity(double T);

}  // namespace kelvarix
