#include "precise/moon_phase.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>

#include "precise/bodies_internal.h"
#include "precise/root_finder.h"
#include "precise/time_scales.h"

namespace kelvarix::precise {
namespace {

constexpr double kSynodicMonth = 29.530589;  // days, mean (Meeus 49.1)
constexpr double kRootTolerance = 1e-6;      // days, 0.09 s

// Apparent ecliptic longitude of date of a GCRS apparent direction, radians.
double eclipticLongitude(const double u[3], const double rbpn[3][3], double trueObliquity) {
    double v[3], w[3];
    eraRxp(const_cast<double(*)[3]>(rbpn), const_cast<double*>(u), v);
    double rx[3][3];
    eraIr(rx);
    eraRx(trueObliquity, rx);
    eraRxp(rx, v, w);
    return std::atan2(w[1], w[0]);
}

// Longitude difference Moon - Sun wrapped to -180..180 around `target`.
double offset(double jdUt, double target) {
    double d = moonSunLongitudeDifference(jdUt) - target;
    return d - 360.0 * std::floor((d + 180.0) / 360.0);
}

// Instant near `guess` (within 3 days) where the longitude difference is
// `target`. The difference grows monotonically, 10-15 deg per day, so the
// offset changes sign once across guess -/+ 3 days; solved by the Illinois
// variant of regula falsi.
double solvePhase(double guess, double target) {
    double a = guess - 3.0, b = guess + 3.0;
    double fa = offset(a, target), fb = offset(b, target);
    return bracketedRoot([target](double jdUt) { return offset(jdUt, target); }, a, fa, b, fb, kRootTolerance);
}

}  // namespace

double moonSunLongitudeDifference(double jdUt) {
    using namespace internal;
    GeocentricContext ctx = geocentricContext(utToTt(jdUt));
    Direction sun = apparentGcrs(Body::sun, ctx);
    Direction moon = apparentGcrs(Body::moon, ctx);
    double dpsi = 0.0, deps = 0.0, epsa = 0.0;
    double rb[3][3], rp[3][3], rbp[3][3], rn[3][3], rbpn[3][3];
    eraPn06a(ctx.jdTt, 0.0, &dpsi, &deps, &epsa, rb, rp, rbp, rn, rbpn);
    double d = eclipticLongitude(moon.u, rbpn, epsa + deps) - eclipticLongitude(sun.u, rbpn, epsa + deps);
    return eraAnp(d) * ERFA_DR2D;
}

namespace {

// The new Moons n0 <= jdUt < n1 with none between (to the tolerance).
struct NewMoons {
    double n0, n1;
};

NewMoons newMoonsAround(double jdUt) {
    // A new Moon solved to within the tolerance of jdUt counts as at jdUt.
    double limit = jdUt + kRootTolerance;
    double n0 = solvePhase(jdUt - moonSunLongitudeDifference(jdUt) / 360.0 * kSynodicMonth, 0.0);
    // The guess uses the mean rate; near a new Moon it can land on the wrong
    // side of jdUt.
    while (n0 > limit) n0 = solvePhase(n0 - kSynodicMonth, 0.0);
    double n1 = solvePhase(n0 + kSynodicMonth, 0.0);
    while (n1 <= limit) {
        n0 = n1;
        n1 = solvePhase(n0 + kSynodicMonth, 0.0);
    }
    return {n0, n1};
}

}  // namespace

double lastNewMoon(double jdUt) { return newMoonsAround(jdUt).n0; }

double nextNewMoon(double jdUt) { return newMoonsAround(jdUt).n1; }

double fullMoonAfter(double newMoonUt) { return solvePhase(newMoonUt + kSynodicMonth / 2.0, 180.0); }

}  // namespace kelvarix::precise
