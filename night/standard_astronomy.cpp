/*
 * Answers the questions of the astronomy interface by handing the stored site to the
 * closed-formula functions of the standard night. Only the Sun's altitude at an instant and the
 * circumstances of an eclipse are worked out here, each by taking a position and turning it into
 * an altitude at the site. Nothing is kept between calls, so they may come in any order.
 */
#include "night/standard_astronomy.h"

#include <cmath>

#include "astro/equatorial.h"
#include "astro/horizon.h"
#include "astro/moon.h"
#include "astro/sun.h"
#include "common/numeric.h"
#include "night/standard_night.h"

namespace kelvarix {

SunRecord StandardAstronomy::sun(const NightWindow& night) const { return computeSun(night, site_); }

MoonRecord StandardAstronomy::moon(const NightWindow& night) const { return computeMoon(night, site_); }

std::unique_ptr<MinimaFinder> StandardAstronomy::minimaFinder(StarList stars, const NightWindow& night,
                                                              OpenSpan inside) const {
    return std::make_unique<MinimaBetween>(stars, night, site_, inside.after, inside.before);
}

StarNightsOf StandardAstronomy::starNights(const NightWindow& night) const {
    // The shared sky is built once, here, and owned by the returned function, which needs neither
    // the night nor this object afterwards.
    return [sky = makeNightSky(night, site_)](StarList page) { return computeStarNights(page, sky); };
}

double StandardAstronomy::sunAltitude(double jd) const {
    const Equatorial sun = SunCoordinates(jd);
    return EQ2Alt(jd, sun.ra, sun.de, site_.lon, site_.lat);
}

std::unique_ptr<SearchSky> StandardAstronomy::searchSky() const {
    return std::make_unique<StandardSearchSky>(site_);
}

Circumstances StandardAstronomy::circumstances(const Star& star, double jd, double start, double end) const {
    // The Sun's and the Moon's positions at the minimum; the illuminated
    // fraction from the elongation (Meeus 48.2 with i = 180° − elongation).
    Circumstances c;
    const double at[3] = {start, jd, end};
    for (int i = 0; i < 3; ++i) c.starAlt[i] = EQ2Alt(at[i], star.ra, star.de, site_.lon, site_.lat);
    const Equatorial sun = SunCoordinates(jd);
    const Equatorial moon = MoonCoordinates(jd);
    c.sunAlt = EQ2Alt(jd, sun.ra, sun.de, site_.lon, site_.lat);
    c.moonAlt = EQ2Alt(jd, moon.ra, moon.de, site_.lon, site_.lat);
    // An elongation of 0° gives 0, 90° gives 0.5 and 180° gives 1.
    c.moonIllumination = (1 - std::cos(rad(angularSeparation(sun.ra, sun.de, moon.ra, moon.de)))) / 2;
    c.moonDistance = angularSeparation(moon.ra, moon.de, star.ra, star.de);
    return c;
}

}  // namespace kelvarix
