#pragma once
// Positions of the Sun and the Moon.
//
// Sources: Earth's barycentric and heliocentric position and velocity from
// eraEpv00 (Bretagnon & Francou's fit to VSOP87; within 5 km of DE405 over
// 1900-2100, slowly degrading outside); the Moon's geocentric position from
// eraMoon98 (Meeus, Astronomical Algorithms, 2nd ed., ch. 47: against
// ELP/MPP02 over 1950-2100, 2.9" RMS and 18" at worst in direction, 6 km
// RMS in distance).
//
// Apparent places are made as in the SOFA "Astrometry Tools" cookbook,
// with ERFA's functions: the body's barycentric position at the instant its
// light left it, seen from the observer's barycentric position (light time
// iterated); light deflection by the Sun (eraLd; for the Moon only, the Sun
// does not deflect its own light); aberration by the observer's barycentric
// velocity (eraAb); the IAU 2006/2000A bias-precession-nutation.
// Topocentric places use the observer's position and velocity on the Earth
// (parallax, diurnal aberration: eraApco) and ERFA's refraction (eraRefco,
// eraAtioq) in the standard atmosphere of site.h.
//
// Time: the ephemerides take TT (the 1.7 ms of TDB - TT move the Moon by
// under 0.001"); UT -> TT by ttMinusUt (time_scales.h).
#include "precise/site.h"

namespace kelvarix::precise {

// Topocentric place of the Sun or the Moon.
struct TopocentricPlace {
    double altitudeDeg;           // apparent altitude of the centre with refraction, -90..90
    double geometricAltitudeDeg;  // the same without refraction, -90..90
    double azimuthDeg;            // 0..360, north 0, east 90
    double distanceKm;            // observer to centre
    double semidiameterDeg;       // apparent angular radius from distanceKm
};

// Geocentric apparent place, true equator and equinox of date.
struct ApparentPlace {
    double raDeg;       // right ascension, 0..360
    double decDeg;      // declination, -90..90
    double distanceKm;  // geocentre to centre (geometric)
};

// Radii used for semidiameters: the Sun's nominal radius (IAU 2015
// Resolution B3) and the Moon's mean radius (IAU WGCCRE).
inline constexpr double kSunRadiusKm = 695700.0;
inline constexpr double kMoonRadiusKm = 1737.4;

// The Sun seen from a site.
// Given: jdUt  UT Julian Date; 1900..2100 for full accuracy;
//        site  the observer.
// Returned: topocentric place; refraction is ERFA's, good above about 5 deg
//           altitude and only indicative near the horizon.
TopocentricPlace sunTopocentric(double jdUt, const Observatory& site);

// The Moon seen from a site: as sunTopocentric.
TopocentricPlace moonTopocentric(double jdUt, const Observatory& site);

// Geocentric apparent place of the Sun.
// Given: jdUt  UT Julian Date.
// Returned: right ascension and declination of date, distance.
ApparentPlace sunApparent(double jdUt);

// Geocentric apparent place of the Moon: as sunApparent.
ApparentPlace moonApparent(double jdUt);

// Illuminated fraction of the Moon's disc seen from the geocentre,
// (1 + cos i) / 2 with i the Sun-Moon-Earth angle (Meeus 48.1).
// Given: jdUt  UT Julian Date.
// Returned: 0 (new) .. 1 (full).
double moonIlluminatedFraction(double jdUt);

// Geocentric elongation of the Moon from the Sun: the angle between their
// apparent directions.
// Given: jdUt  UT Julian Date.
// Returned: degrees, 0..180.
double sunMoonElongation(double jdUt);

// Angle between the Moon and a star, both geocentric apparent (parallax
// would move the Moon by up to 1 deg for a given site).
// Given: jdUt          UT Julian Date;
//        raDeg, deDeg  the star's ICRS (J2000) right ascension (any value)
//                      and declination (-90..90), no proper motion.
// Returned: degrees, 0..180.
double moonStarDistance(double jdUt, double raDeg, double deDeg);

}  // namespace kelvarix::precise
