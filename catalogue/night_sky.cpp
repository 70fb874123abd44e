/*
 * Turns the night's grid into sidereal times once, so that each star's track costs only its own
 * terms and one altitude per instant.
 */
#include "catalogue/night_sky.h"

#include "catalogue/minima.h"

namespace kelvarix {

NightSky makeNightSky(const NightWindow& night, const Observatory& obs) {
    NightSky sky;
    sky.site = siteTerms(obs.lon, obs.lat);
    sky.jd_night = night.jd_night;
    sky.lst.reserve(night.jd.size());
    for (double t : night.jd) sky.lst.push_back(localSiderealTime(t, sky.site));
    return sky;
}

void computeStarNight(Star& star, const NightSky& sky, StarParts what) {
    if (has(what, StarParts::track)) {
        BodyTerms body = bodyTerms(star.ra, star.de, sky.site);
        star.alt.resize(sky.lst.size());
        for (std::size_t k = 0; k < sky.lst.size(); ++k) star.alt[k] = altitudeAt(sky.lst[k], body);
    } else {
        star.alt.clear();
    }

    // Eclipses alone (4) comes here too and fills min as well; a period of 0 throws only now,
    // after alt has been replaced or cleared.
    if (has(what, StarParts::minima) || has(what, StarParts::eclipses)) {
        predictMinima(star, sky.jd_night, sky.site, has(what, StarParts::eclipses));
    } else {
        star.min = StarMinima{};
        star.part = EclipseTracks{};
    }
}

}  // namespace kelvarix
