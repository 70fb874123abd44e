/*
 * Each query passes the stored site, with the night or instant asked about, to the precise models,
 * and no result is kept between calls. Star nights and circumstances first build a sky for one
 * instant and then take several altitudes from it.
 */
#include "night/precise_astronomy.h"

#include "night/precise_night.h"
#include "night/precise_search_sky.h"
#include "precise/star_sky.h"
#include "precise/sun_moon.h"

namespace kelvarix {

SunRecord PreciseAstronomy::sun(const NightWindow& night) const { return computePreciseSun(night, site_); }

MoonRecord PreciseAstronomy::moon(const NightWindow& night) const { return computePreciseMoon(night, site_); }

std::unique_ptr<MinimaFinder> PreciseAstronomy::minimaFinder(StarList stars, const NightWindow& night,
                                                             OpenSpan inside) const {
    // The span is tested against the instants the light arrives, so a minimum whose catalogue time
    // is just before `after` still counts if it is seen later than that.
    return std::make_unique<PreciseMinimaBetween>(stars, night, site_, inside.after, inside.before);
}

StarNightsOf PreciseAstronomy::starNights(const NightWindow& night) const {
    // The sky is built once, as the function is made, and serves every page passed to it.
    return [sky = makePreciseNightSky(night, site_)](StarList page) {
        std::vector<StarNight> nights;
        nights.reserve(page.size());
        // A star with period 0 or an overlong eclipse track throws here, and the whole page is
        // lost with it.
        for (const Star& star : page) nights.push_back(computePreciseStarNight(star, sky));
        return nights;
    };
}

double PreciseAstronomy::sunAltitude(double jd) const { return precise::sunTopocentric(jd, site_).altitudeDeg; }

std::unique_ptr<SearchSky> PreciseAstronomy::searchSky() const { return std::make_unique<PreciseSearchSky>(site_); }

Circumstances PreciseAstronomy::circumstances(const Star& star, double jd, double start, double end) const {
    // Sky and star place are fixed at the minimum; only the time changes for the start and end
    // altitudes.
    const precise::PreciseSky sky = precise::makePreciseSky(jd, site_);
    const precise::StarPlace place = precise::starPlace(sky, star.ra, star.de);
    Circumstances c;
    const double at[3] = {start, jd, end};
    for (int i = 0; i < 3; ++i) c.starAlt[i] = precise::altitude(sky, place, at[i]);
    c.sunAlt = precise::sunTopocentric(jd, site_).altitudeDeg;
    c.moonAlt = precise::moonTopocentric(jd, site_).altitudeDeg;
    c.moonIllumination = precise::moonIlluminatedFraction(jd);
    c.moonDistance = precise::moonStarDistance(jd, star.ra, star.de);
    return c;
}

}  // namespace kelvarix
