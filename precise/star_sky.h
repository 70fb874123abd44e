#pragma once
// Apparent altitudes of stars through one night, fast.
//
// A catalogue position (ICRS/J2000 mean place, no proper motion or parallax)
// becomes an observed altitude in ERFA's two stages (IAU 2006/2000A, CIO
// based; ERFA's eraAtco13 chain):
//   1. ICRS -> CIRS: light deflection by the Sun, annual aberration,
//      bias-precession-nutation (eraApci + eraAtciqz). Made once per star
//      per night, with the Earth's position, velocity and orientation of
//      the moment jdNightUt.
//   2. CIRS -> observed: Earth rotation angle, diurnal aberration, site
//      latitude, refraction (eraApio + eraAper + eraAtioq). Per instant
//      only the Earth rotation angle is renewed.
// Cost of stage 1 being frozen, within 12 h of jdNightUt: the aberration
// direction turns with the Earth's orbit by 0.5 deg (<= 0.2"), precession
// and nutation move the pole by <= 0.1": together at most 0.25" against
// ERFA's full transformation made afresh at the instant (eraAtco13).
// Refraction: ERFA's model (eraRefco, A tan z + B tan^3 z, applied by
// eraAtioq) in the standard atmosphere of site.h: within 1" of ray tracing
// down to 10 deg altitude (ERFA's notes), within about 1' near 5 deg; below
// that only indicative. The real atmosphere's departure from the standard
// one is the larger error: 1% in pressure or 3 C change refraction by 1%.
#include <erfa.h>

#include "precise/site.h"

namespace kelvarix::precise {

// What all stars share for one night at one site.
struct PreciseSky {
    eraASTROM astrom;  // ERFA star-independent parameters (radians, au)
    double jdNightUt;  // instant the ICRS -> CIRS stage was made for
};

// A star's place of the night (CIRS), radians.
struct StarPlace {
    double ri;  // CIRS right ascension
    double di;  // CIRS declination
};

// Observed position.
struct HorizontalPlace {
    double altitudeDeg;  // apparent altitude with refraction, -90..90
    double azimuthDeg;   // 0..360, north 0, east 90
};

// The night's frame.
// Given: jdNightUt  UT Julian Date at the middle of the night (e.g. local
//                   midnight); good for instants within 12 h of it;
//        site       the observer.
// Returned: the frame, for starPlace and altitude.
PreciseSky makePreciseSky(double jdNightUt, const Observatory& site);

// A star's place for the night.
// Given: sky           from makePreciseSky;
//        raDeg, deDeg  ICRS (J2000) right ascension (any value) and
//                      declination (-90..90), degrees.
// Returned: the CIRS place at sky.jdNightUt.
StarPlace starPlace(const PreciseSky& sky, double raDeg, double deDeg);

// Observed altitude and azimuth.
// Given: sky, place  from makePreciseSky and starPlace;
//        jdUt        UT Julian Date, within 12 h of sky.jdNightUt.
// Returned: refracted altitude and azimuth at jdUt.
HorizontalPlace horizontal(const PreciseSky& sky, const StarPlace& place, double jdUt);

// Observed altitude: horizontal(sky, place, jdUt).altitudeDeg.
double altitude(const PreciseSky& sky, const StarPlace& place, double jdUt);

}  // namespace kelvarix::precise
