/*
 * Computes where the Sun and the Moon appear from the Earth's centre or from a site. Public calls
 * convert UT to TT, build the Earth's state and an ERFA context for that instant, and pass both
 * through properDirection, which alone applies light time, deflection and aberration. The
 * topocentric path then rotates to CIRS and the horizon, while the geocentric one stays in GCRS
 * axes or rotates to the equinox of date. EarthSpan lets a search replace the costly earthAt with
 * interpolation.
 */
#include "precise/sun_moon.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>

#include "precise/bodies_internal.h"
#include "precise/time_scales.h"

namespace kelvarix::precise {
namespace internal {

EarthState earthAt(double jdTt) {
    EarthState e{};
    e.jdTt = jdTt;
    eraXys06a(jdTt, 0.0, &e.x, &e.y, &e.s);
    // eraEpv00 writes the heliocentric pair first, so ehpv must precede ebpv here.
    eraEpv00(jdTt, 0.0, e.ehpv, e.ebpv);
    return e;
}

EarthSpan::EarthSpan(double jdTt0, double jdTt1) : e0_(earthAt(jdTt0)), e1_(earthAt(jdTt1)) {}

EarthState EarthSpan::at(double jdTt) const {
    EarthState e{};
    e.jdTt = jdTt;
    double h = e1_.jdTt - e0_.jdTt;
    // Fraction of the span elapsed. A zero-length span takes the start state instead of dividing
    // by zero; an instant outside the span extrapolates.
    double w = h == 0.0 ? 0.0 : (jdTt - e0_.jdTt) / h;
    e.x = e0_.x + w * (e1_.x - e0_.x);
    e.y = e0_.y + w * (e1_.y - e0_.y);
    e.s = e0_.s + w * (e1_.s - e0_.s);
    // Cubic Hermite basis on [0, 1] and its derivative.
    double w2 = w * w, w3 = w2 * w;
    // Weights of start position, start velocity, end position and end velocity. Halfway (w = 0.5)
    // they are 0.5, 0.125, 0.5 and -0.125.
    double h00 = 2 * w3 - 3 * w2 + 1, h10 = w3 - 2 * w2 + w, h01 = -2 * w3 + 3 * w2, h11 = w3 - w2;
    double d00 = 6 * w2 - 6 * w, d10 = 3 * w2 - 4 * w + 1, d01 = -6 * w2 + 6 * w, d11 = 3 * w2 - 2 * w;
    auto blend = [&](const double a[2][3], const double b[2][3], double out[2][3]) {
        for (int k = 0; k < 3; ++k) {
            // Velocities are per day but the basis runs over 0..1, so they are scaled by the span
            // h in days. The derivative below is divided by h for the same reason.
            out[0][k] = h00 * a[0][k] + h10 * h * a[1][k] + h01 * b[0][k] + h11 * h * b[1][k];
            out[1][k] = h == 0.0 ? a[1][k]
                                 : (d00 * a[0][k] + d01 * b[0][k]) / h + d10 * a[1][k] + d11 * b[1][k];
        }
    };
    blend(e0_.ebpv, e1_.ebpv, e.ebpv);
    blend(e0_.ehpv, e1_.ehpv, e.ehpv);
    return e;
}

Direction properDirection(Body body, double jdTt, const double ebpv[2][3], const double ehpv[2][3],
                          const eraASTROM& astrom) {
    double sun[3], sunVel[3], pos[3], vel[3];
    // Sun = Earth(barycentric) - Earth(heliocentric).
    for (int k = 0; k < 3; ++k) {
        sun[k] = ebpv[0][k] - ehpv[0][k];
        sunVel[k] = ebpv[1][k] - ehpv[1][k];
    }
    if (body == Body::sun) {
        eraCp(sun, pos);
        eraCp(sunVel, vel);
    } else {
        double pvm[2][3];
        // eraMoon98 gives the Moon relative to the Earth's centre, so the Earth's barycentric
        // vectors are added to put it in the same frame as the Sun.
        eraMoon98(jdTt, 0.0, pvm);
        for (int k = 0; k < 3; ++k) {
            pos[k] = ebpv[0][k] + pvm[0][k];
            vel[k] = ebpv[1][k] + pvm[1][k];
        }
    }
    // Light time (8.3 min for the Sun, 1.3 s for the Moon): the body's
    // position that many seconds back, extrapolated along its velocity (the
    // neglected acceleration moves the Sun by under 1 m and the Moon by mm).
    double emitted[3], p[3];
    // Starting at zero makes the first round use the body's position at jdTt; later rounds step
    // back from there.
    double tau = 0.0;
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 3; ++k) {
            emitted[k] = pos[k] - tau * vel[k];
            p[k] = emitted[k] - astrom.eb[k];
        }
        // In days, to match velocities in au/day: 1 au takes about 499 s, or 0.00578 day.
        tau = eraPm(p) * ERFA_AULT / kDaySeconds;
    }
    Direction d{};
    double u[3], natural[3];
    eraPn(p, &d.distanceAu, u);
    if (body == Body::moon) {
        double fromSun[3], q[3], r = 0.0;
        eraPmp(emitted, sun, fromSun);
        eraPn(fromSun, &r, q);
        // Arguments are the directions observer to Moon, Sun to Moon and Sun to observer, then the
        // Sun-observer distance. The 1e-6 limits the deflection when the Moon lies almost behind
        // the Sun's centre.
        eraLd(1.0, u, q, const_cast<double*>(astrom.eh), astrom.em, 1e-6, natural);
    } else {
        eraCp(u, natural);
    }
    // Aberration comes last because it acts on the direction in which the light actually arrives.
    // The context supplies the observer's velocity in units of c.
    eraAb(natural, const_cast<double*>(astrom.v), astrom.em, astrom.bm1, d.u);
    return d;
}

GeocentricContext geocentricContext(double jdTt) {
    GeocentricContext c{};
    c.jdTt = jdTt;
    eraEpv00(jdTt, 0.0, c.ehpv, c.ebpv);
    // A zero offset and velocity place the observer at the Earth's centre.
    double geocentre[2][3] = {};
    eraApcs(jdTt, 0.0, geocentre, c.ebpv, c.ehpv[0], &c.astrom);
    return c;
}

Direction apparentGcrs(Body body, const GeocentricContext& ctx) {
    return properDirection(body, ctx.jdTt, ctx.ebpv, ctx.ehpv, ctx.astrom);
}

TopocentricPlace topocentric(Body body, double jdUt, const Observatory& site, const EarthState& earth) {
    // TT comes from `earth`, while jdUt sets only the rotation angle, so the caller must pass two
    // that describe the same instant.
    double tt = earth.jdTt;
    double refa = 0.0, refb = 0.0;
    eraRefco(standardPressureHpa(site.elev), kAirTemperatureC, kRelativeHumidity, kWavelengthUm,
             &refa, &refb);
    eraASTROM astrom{};
    // The site's position and rotational velocity enter astrom.eb and astrom.v here, so
    // properDirection already includes parallax and diurnal aberration. eraApco zeroes the
    // separate diurnal term, which keeps eraAtioq from applying it twice.
    eraApco(tt, 0.0, const_cast<double(*)[3]>(earth.ebpv), const_cast<double*>(earth.ehpv[0]), earth.x,
            earth.y, earth.s, eraEra00(jdUt, 0.0), site.lon / ERFA_DR2D,
            site.lat / ERFA_DR2D, site.elev, 0.0, 0.0, eraSp00(tt, 0.0), refa, refb,
            &astrom);

    Direction d = properDirection(body, tt, earth.ebpv, earth.ehpv, astrom);
    double cirs[3], ri = 0.0, di = 0.0;
    eraRxp(astrom.bpn, d.u, cirs);
    eraC2s(cirs, &ri, &di);

    double aob = 0.0, zob = 0.0, hob = 0.0, dob = 0.0, rob = 0.0;
    eraAtioq(ri, di, &astrom, &aob, &zob, &hob, &dob, &rob);
    TopocentricPlace place{};
    place.altitudeDeg = 90.0 - zob * ERFA_DR2D;
    place.azimuthDeg = aob * ERFA_DR2D;
    // A second pass without refraction gives the geometric altitude. It overwrites aob and zob, so
    // the refracted results must be stored first.
    astrom.refa = astrom.refb = 0.0;
    eraAtioq(ri, di, &astrom, &aob, &zob, &hob, &dob, &rob);
    place.geometricAltitudeDeg = 90.0 - zob * ERFA_DR2D;
    place.distanceKm = d.distanceAu * ERFA_DAU / 1000.0;
    double radius = body == Body::sun ? kSunRadiusKm : kMoonRadiusKm;
    // The distance is measured from the observer, so the disc varies with the site as well as the
    // date. A radius of 1/200 of the distance gives 0.286 deg.
    place.semidiameterDeg = std::asin(radius / place.distanceKm) * ERFA_DR2D;
    return place;
}

ApparentPlace apparent(Body body, double jdUt) {
    GeocentricContext ctx = geocentricContext(utToTt(jdUt));
    Direction d = apparentGcrs(body, ctx);
    double rbpn[3][3], v[3];
    // This matrix leads to the true equinox of date, whereas the bpn used in topocentric leads to
    // the CIO; right ascensions from the two differ.
    eraPnm06a(ctx.jdTt, 0.0, rbpn);
    eraRxp(rbpn, d.u, v);
    double ra = 0.0, dec = 0.0;
    eraC2s(v, &ra, &dec);
    // eraC2s may return a negative angle; eraAnp wraps it, so -10 deg becomes 350.
    return {eraAnp(ra) * ERFA_DR2D, dec * ERFA_DR2D, d.distanceAu * ERFA_DAU / 1000.0};
}

}  // namespace internal

TopocentricPlace sunTopocentric(double jdUt, const Observatory& site) {
    return internal::topocentric(internal::Body::sun, jdUt, site, internal::earthAt(utToTt(jdUt)));
}

TopocentricPlace moonTopocentric(double jdUt, const Observatory& site) {
    return internal::topocentric(internal::Body::moon, jdUt, site, internal::earthAt(utToTt(jdUt)));
}

ApparentPlace sunApparent(double jdUt) { return internal::apparent(internal::Body::sun, jdUt); }

ApparentPlace moonApparent(double jdUt) { return internal::apparent(internal::Body::moon, jdUt); }

double moonIlluminatedFraction(double jdUt) {
    using namespace internal;
    GeocentricContext ctx = geocentricContext(utToTt(jdUt));
    Direction sun = apparentGcrs(Body::sun, ctx);
    Direction moon = apparentGcrs(Body::moon, ctx);
    // Phase angle i at the Moon between the Sun and the Earth.
    double toSun[3], toEarth[3];
    for (int k = 0; k < 3; ++k) {
        // Scaling by distance before subtracting gives the true Moon-to-Sun vector. eraSepp
        // accepts vectors of any length, so it needs no normalising.
        toSun[k] = sun.u[k] * sun.distanceAu - moon.u[k] * moon.distanceAu;
        toEarth[k] = -moon.u[k];
    }
    double i = eraSepp(toSun, toEarth);
    // Full at i = 0 (1.0), half at 90 deg (0.5), dark at 180 deg (0.0).
    return (1.0 + std::cos(i)) / 2.0;
}

double sunMoonElongation(double jdUt) {
    using namespace internal;
    GeocentricContext ctx = geocentricContext(utToTt(jdUt));
    Direction sun = apparentGcrs(Body::sun, ctx);
    Direction moon = apparentGcrs(Body::moon, ctx);
    // Unsigned, 0..180, so it cannot tell a waxing Moon from a waning one.
    return eraSepp(sun.u, moon.u) * ERFA_DR2D;
}

double moonStarDistance(double jdUt, double raDeg, double deDeg) {
    using namespace internal;
    GeocentricContext ctx = geocentricContext(utToTt(jdUt));
    Direction moon = apparentGcrs(Body::moon, ctx);
    // With the GCRS context (bpn the identity) eraAtciqz yields the star's
    // geocentric apparent place in the GCRS.
    double ra = 0.0, dec = 0.0, star[3];
    // Star and Moon share one context, so both carry the same aberration and their separation is
    // consistent.
    eraAtciqz(raDeg / ERFA_DR2D, deDeg / ERFA_DR2D, &ctx.astrom, &ra, &dec);
    eraS2c(ra, dec, star);
    return eraSepp(star, moon.u) * ERFA_DR2D;
}

}  // namespace kelvarix::precise
