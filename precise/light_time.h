#pragma once
// Times of minima from a catalogue's time system to the instant the light
// reaches the Earth.
//
// A heliocentric (barycentric) time is the instant the light front from the
// star passes the Sun (the solar-system barycentre). It passes the Earth
// earlier by the light time along the star's direction n:
//     t_geocentric = t_catalogue - (r . n) / c,
// r the Earth's heliocentric (barycentric) position at t_geocentric, from
// eraEpv00. Since r is wanted at the result, the relation is iterated. Only
// this first-order (Roemer) term is applied: the curvature of the wavefront
// (below 1 ms for any star farther than 10 pc) and the Shapiro delay
// (below 0.2 ms) are not. Source: Eastman, Siverd & Gaudi 2010, PASP 122,
// 935, eq. 1-2; the same formula as astropy's Time.light_travel_time.

#include "astro/epoch_system.h"

namespace kelvarix::precise {


// Geocentric UT of a catalogue time.
// Given: t             Julian Date in the system `sys`;
//        sys           the time system of t;
//        raDeg, deDeg  the star's ICRS (J2000) right ascension (any value)
//                      and declination (-90..90), degrees.
// Returned: geocentric UT Julian Date at which the light of instant t
//           reaches the Earth's centre; t itself for EpochSystem::jd.
//           TDB -> TT includes the periodic TDB - TT of eraDtdb (at the
//           geocentre, up to 1.7 ms); TT -> UT by ttToUt.
double observedUt(double t, EpochSystem sys, double raDeg, double deDeg);

}  // namespace kelvarix::precise
