#include "night/star_night.h"

#include "common/parallel.h"

namespace kelvarix {

NightSky makeNightSky(const NightWindow& night, const Observatory& obs) {
    NightSky sky;
    sky.site = siteTerms(obs.lon, obs.lat);
    sky.jd_night = night.jd_night;
    sky.lst.reserve(night.jd.size());
    for (double t : night.jd) sky.lst.push_back(localSiderealTime(t, sky.site));
    return sky;
}

StarNight computeStarNight(const Star& star, const NightSky& sky) {
    StarNight result;
    const BodyTerms body = bodyTerms(star.ra, star.de, sky.site);
    result.alt.reserve(sky.lst.size());
    for (double lst : sky.lst) result.alt.push_back(altitudeAt(lst, body));

    const WindowMinima w = windowMinima(star, sky.jd_night, sky.site);
    result.minima.assign(w.at.begin(), w.at.begin() + static_cast<std::ptrdiff_t>(w.count));
    const EclipseSampling sampling = eclipseSampling(star);
    result.eclipses.resize(w.count);
    for (std::size_t j = 0; j < w.count; ++j) {
        const double first = w.epoch[j] - star.dur / 2;
        EclipseTrack& track = result.eclipses[j];
        track.jd.resize(sampling.count);
        track.alt.resize(sampling.count);
        for (std::size_t k = 0; k < sampling.count; ++k) {
            track.jd[k] = star.t0 + (first + static_cast<double>(k) * sampling.step) * star.p;
            track.alt[k] = altitudeAt(localSiderealTime(track.jd[k], sky.site), body);
        }
    }
    return result;
}

std::vector<StarNight> computeStarNights(StarList stars, const NightSky& sky) {
    std::vector<StarNight> nights;
    nights.reserve(stars.size());
    for (const Star& star : stars) nights.push_back(computeStarNight(star, sky));
    return nights;
}

void checkMinima(StarList stars) {
    forEachInOrder(stars.size(), kStarsPerTask, [&](std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i)
            if (stars.elements(i).p == 0) throw periodIsZero(stars.name(i));
    });
}

}  // namespace kelvarix
