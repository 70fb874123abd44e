#pragma once
#include "astro/equatorial.h"

namespace kelvarix {

// Apparent geocentric position of the Moon (Meeus chapter 47) with the IAU
// 1980 nutation (Meeus chapter 22). jd: Julian Date used as the time argument.
Equatorial MoonCoordinates(double jd);

}  // namespace kelvarix
