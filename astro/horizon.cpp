/*
 * Splits the altitude formula into site, body and time parts, so that loops recompute only what
 * changes. The site's terms come first because bodyTerms multiplies them in, which ties a
 * BodyTerms to one site. Both EQ2Alt forms and the threshold test end in sineOfAltitude, so their
 * results agree to the bit. RiseSet stands apart and works straight from the angles.
 */
#include "astro/horizon.h"

#include <cmath>
#include <limits>

#include "astro/calendar.h"
#include "common/numeric.h"

namespace kelvarix {

SiteTerms siteTerms(double lon, double lat) {
    return {lon, std::sin(rad(lat)), std::cos(rad(lat))};
}

BodyTerms bodyTerms(double ra, double de, const SiteTerms& site) {
    return {ra, std::sin(rad(de)) * site.sinLat, std::cos(rad(de)) * site.cosLat};
}

double localSiderealTime(double jd, const SiteTerms& site) { return sid_time(jd) + site.lon; }

namespace {

// Meeus 13.6: sin h = sin(lat) sin(de) + cos(lat) cos(de) cos H.
double sineOfAltitude(double lst, const BodyTerms& body) {
    double hourAngle = lst - body.ra;
    return body.sinSin + body.cosCos * std::cos(rad(hourAngle));
}

}  // namespace

double altitudeAt(double lst, const BodyTerms& body) { return deg(std::asin(sineOfAltitude(lst, body))); }

AltitudeAtLeast::AltitudeAtLeast(double minAlt)
    : minAlt_(minAlt),
      surelyAbove_(std::numeric_limits<double>::infinity()),
      surelyBelow_(-std::numeric_limits<double>::infinity()) {
    constexpr double kMargin = 1e-9;
    // For other bounds, NaN included, the infinities stay, so neither shortcut fires and the
    // altitude itself is compared.
    if (minAlt > -90 && minAlt < 90) {
        const double bound = std::sin(rad(minAlt));
        surelyAbove_ = bound + kMargin;
        surelyBelow_ = bound - kMargin;
    }
}

bool AltitudeAtLeast::operator()(double lst, const BodyTerms& body) const {
    const double sine = sineOfAltitude(lst, body);
    // For minAlt 20 the bound is about 0.342, so a sine of 0.5 passes here without the arcsine. A
    // sine rounded past 1 must fall through, as its altitude is NaN and the answer false.
    if (sine >= surelyAbove_ && sine <= 1) return true;
    if (sine <= surelyBelow_ && sine >= -1) return false;
    return altitudeAt(lst, body) >= minAlt_;  // NaN too: false
}

double EQ2Alt(double jd, double ra, double de, double lon, double lat) {
    SiteTerms site = siteTerms(lon, lat);
    return altitudeAt(localSiderealTime(jd, site), bodyTerms(ra, de, site));
}

std::vector<double> EQ2Alt(std::span<const double> jd, double ra, double de, double lon,
                           double lat) {
    SiteTerms site = siteTerms(lon, lat);
    BodyTerms body = bodyTerms(ra, de, site);
    std::vector<double> out;
    out.reserve(jd.size());
    for (double t : jd) out.push_back(altitudeAt(localSiderealTime(t, site), body));
    return out;
}

RiseSetHours RiseSet(double jd, double ra, double de, double lon, double lat) {
    double theta = sid_time(jd) + lon;
    // Meeus 15.1 for the altitude 0; h0 here is Meeus's hour angle H0. NaN
    // when the argument leaves -1..1: the body never rises or never sets.
    double h0 = deg(std::acos(-std::tan(rad(de)) * std::tan(rad(lat))));
    // Meeus 15.2 in degrees: 360·m2 and 360·m1 + 360, reduced to one turn.
    double setAngle = h0 + ra - theta;
    // With h0 = 90, ra = 100 and theta = 40, setting is 150 / 15 = 10 h ahead and rising 330 / 15
    // = 22 h.
    double riseAngle = 360 - h0 + ra - theta;
    return {rem(riseAngle, 360.0) / 15, rem(setAngle, 360.0) / 15};
}

}  // namespace kelvarix
