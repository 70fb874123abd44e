#include "reports/minimum_details.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "astro/horizon.h"
#include "astro/moon.h"
#include "precise/star_sky.h"
#include "precise/sun_moon.h"
#include "astro/sun.h"
#include "night/precise_night.h"
#include "common/numeric.h"

namespace kelvarix {
namespace {

// Angle between two directions given as right ascension and declination,
// degrees, in [0, 180].
double separation(double ra1, double de1, double ra2, double de2) {
    const double c = std::sin(rad(de1)) * std::sin(rad(de2)) +
                     std::cos(rad(de1)) * std::cos(rad(de2)) * std::cos(rad(ra1 - ra2));
    return deg(std::acos(std::clamp(c, -1.0, 1.0)));
}

// The circumstances at jd with the closed formulas: the Sun's and the Moon's
// positions at that instant, geometric altitudes; the illuminated fraction
// from the elongation (Meeus 48.2 with i = 180° − elongation).
void standardCircumstances(const Star& star, const Observatory& obs, MinimumDetails& d) {
    for (int i = 0; i < 3; ++i) {
        const double t = i == 0 ? d.start : i == 1 ? d.jd : d.end;
        d.starAlt[i] = EQ2Alt(t, star.ra, star.de, obs.lon, obs.lat);
    }
    const Equatorial sun = SunCoordinates(d.jd);
    const Equatorial moon = MoonCoordinates(d.jd);
    d.sunAlt = EQ2Alt(d.jd, sun.ra, sun.de, obs.lon, obs.lat);
    d.moonAlt = EQ2Alt(d.jd, moon.ra, moon.de, obs.lon, obs.lat);
    d.moonIllumination = (1 - std::cos(rad(separation(sun.ra, sun.de, moon.ra, moon.de)))) / 2;
    d.moonDistance = separation(moon.ra, moon.de, star.ra, star.de);
}

void preciseCircumstances(const Star& star, const Observatory& obs, MinimumDetails& d) {
    const Observatory site = obs;
    const precise::PreciseSky sky = precise::makePreciseSky(d.jd, site);
    const precise::StarPlace place = precise::starPlace(sky, star.ra, star.de);
    for (int i = 0; i < 3; ++i) {
        const double t = i == 0 ? d.start : i == 1 ? d.jd : d.end;
        d.starAlt[i] = precise::altitude(sky, place, t);
    }
    d.sunAlt = precise::sunTopocentric(d.jd, site).altitudeDeg;
    d.moonAlt = precise::moonTopocentric(d.jd, site).altitudeDeg;
    d.moonIllumination = precise::moonIlluminatedFraction(d.jd);
    d.moonDistance = precise::moonStarDistance(d.jd, star.ra, star.de);
}

}  // namespace

double airmass(double altitudeDeg) {
    if (!(altitudeDeg > 0)) return std::numeric_limits<double>::quiet_NaN();
    return 1.0 / std::sin(rad(altitudeDeg + 244.0 / (165.0 + 47.0 * std::pow(altitudeDeg, 1.1))));
}

MinimumDetails describeMinimum(const Star& star, double jd, MinimumKind kind, double start, double end,
                               const Observatory& obs, bool precise) {
    MinimumDetails d;
    d.star = star.name;
    d.type = star.typ;
    d.kind = kind;
    d.jd = jd;
    d.start = start;
    d.end = end;
    if (precise) preciseCircumstances(star, obs, d);
    else standardCircumstances(star, obs, d);
    for (int i = 0; i < 3; ++i) d.airmass[i] = airmass(d.starAlt[i]);
    return d;
}

}  // namespace kelvarix
