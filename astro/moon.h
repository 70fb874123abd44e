#pragma once
// Position of the Moon. Source: Meeus, Astronomical Algorithms, 2nd ed.,
// chapters 47 (Moon), 22 (nutation, obliquity) and 13 (to equatorial).
#include "astro/equatorial.h"

namespace kelvarix {

// Apparent geocentric position of the Moon: MoonEclipticCoordinates with the
// nutation in longitude added, turned into right ascension and declination
// with the true obliquity (Meeus 13.3, 13.4).
//   jd: Julian Date; T = (jd - 2451545) / 36525 with no Delta T applied.
// Returns ra within -180..180 (not reduced) and de within -90..90, degrees.
Equatorial MoonCoordinates(double jd);

// The ecliptic quantities MoonCoordinates turns into right ascension and
// declination, all in degrees.
struct MoonEcliptic {
    double lambda;     // geometric longitude, [0, 360)
    double beta;       // latitude, within about ±5.3
    double nutLon;     // nutation in longitude, within about ±0.0056
    double nutObl;     // nutation in obliquity, within about ±0.0028
    double obliquity;  // true obliquity: mean obliquity (22.3) + nutObl
};

// Geocentric ecliptic position of the Moon from the 60 + 60 periodic terms of
// Meeus tables 47.A and 47.B with the additive terms of ch. 47, and the IAU
// 1980 nutation from the 63 terms of Meeus table 22.A.
//   jd: Julian Date; T = (jd - 2451545) / 36525 with no Delta T applied.
// Returns degrees, in the ranges given with MoonEcliptic.
MoonEcliptic MoonEclipticCoordinates(double jd);

}  // namespace kelvarix
