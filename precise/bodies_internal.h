#pragma once
// Shared machinery of precise, not part of its interface: Earth
// orientation, Sun and Moon vectors, and the ERFA astrometry contexts they
// are seen through.
#include <erfa.h>

#include "precise/site.h"
#include "precise/sun_moon.h"

namespace kelvarix::precise::internal {

inline constexpr double kDaySeconds = 86400.0;

enum class Body { sun, moon };

// The Earth at one TT instant: the celestial intermediate pole X, Y and
// the CIO locator s (IAU 2006/2000A, eraXys06a), radians; barycentric and
// heliocentric position and velocity (eraEpv00), au and au/day.
struct EarthState {
    double jdTt;
    double x, y, s;
    double ebpv[2][3];
    double ehpv[2][3];
};

// The Earth at a TT instant, computed in full.
EarthState earthAt(double jdTt);

// The Earth over an interval of up to two days, interpolated between its
// ends for searches that need it at many instants: X, Y, s linearly (the
// nutation's curvature leaves under 0.02"), positions and velocities by
// cubic Hermite interpolation (under 2 km and 0.03 m/s over two days,
// 1900-2100: the orbit's curvature and the monthly motion about the
// Earth-Moon barycentre), i.e. under 0.003" in the Sun's direction and
// nothing measurable in the aberration.
class EarthSpan {
public:
    EarthSpan(double jdTt0, double jdTt1);
    EarthState at(double jdTt) const;

private:
    EarthState e0_, e1_;
};

// Proper direction of the Sun or the Moon from an observer, in BCRS (=
// GCRS) axes: the body where it was when the light now arriving left it
// (light time iterated), seen from the observer's barycentric position
// astrom.eb; light deflection by the Sun for the Moon (eraLd with the
// Sun-Moon direction: the source is at a finite distance; none for the
// Sun's own light); aberration by the observer's barycentric velocity
// astrom.v (eraAb). `ebpv`, `ehpv`: Earth's barycentric and heliocentric
// position and velocity at the TT instant jdTt (eraEpv00); astrom from
// eraApcs or eraApco for that instant.
struct Direction {
    double u[3];        // unit vector
    double distanceAu;  // geometric distance, observer to body at emission
};
Direction properDirection(Body body, double jdTt, const double ebpv[2][3], const double ehpv[2][3],
                          const eraASTROM& astrom);

// What a geocentric observer needs at one TT instant: Earth's position and
// velocity (eraEpv00) and ERFA's star-independent parameters for the GCRS
// (eraApcs: barycentric position and velocity, the Sun's direction; bpn
// the identity).
struct GeocentricContext {
    double jdTt;
    double ebpv[2][3];  // Earth, barycentric, au and au/day
    double ehpv[2][3];  // Earth, heliocentric, au and au/day
    eraASTROM astrom;
};
GeocentricContext geocentricContext(double jdTt);

// Geocentric apparent direction of the body in the GCRS.
Direction apparentGcrs(Body body, const GeocentricContext& ctx);

// Topocentric place of the Sun or Moon at a UT instant; `earth` is the
// Earth at its TT instant.
TopocentricPlace topocentric(Body body, double jdUt, const Observatory& site, const EarthState& earth);

// Geocentric apparent place, equator and equinox of date.
ApparentPlace apparent(Body body, double jdUt);

}  // namespace kelvarix::precise::internal
