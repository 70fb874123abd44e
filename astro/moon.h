#pragma once
#include "astro/equatorial.h"

namespace kelvarix {

// Apparent geocentric position of the Moon (Meeus chapter 47) with the IAU
// 1980 nutation (Meeus chapter 22). jd: Julian Date used as the time argument.
Equatorial MoonCoordinates(double jd);

// The ecliptic quantities MoonCoordinates turns into right ascension and
// declination, degrees.
struct MoonEcliptic {
    double lambda;     // geometric longitude, [0, 360)
    double beta;       // latitude
    double nutLon;     // nutation in longitude
    double nutObl;     // nutation in obliquity
    double obliquity;  // true obliquity: mean obliquity + nutObl
};
MoonEcliptic MoonEclipticCoordinates(double jd);

}  // namespace kelvarix
