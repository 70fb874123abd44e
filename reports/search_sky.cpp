#include "reports/search_sky.h"

#include <cmath>

#include "astro/horizon.h"
#include "astro/precise/light_time.h"
#include "astro/precise/sun_moon.h"
#include "catalogue/precise_night.h"

namespace kelvarix {

StandardSearchSky::StandardSearchSky(const Observatory& obs, SunPosition sunAt)
    : obs_(obs), sunAt_(std::move(sunAt)) {}

void StandardSearchSky::candidate(double jd) { sun_ = sunAt_(jd); }

double StandardSearchSky::starAltitude(const Star& star, double jd) {
    return EQ2Alt(jd, star.ra, star.de, obs_.lon, obs_.lat);
}

double StandardSearchSky::sunAltitude(double jd) { return EQ2Alt(jd, sun_.ra, sun_.de, obs_.lon, obs_.lat); }

PreciseSearchSky::PreciseSearchSky(const Observatory& obs) : site_(preciseSite(obs)) {}

double PreciseSearchSky::observed(const Star& star, double t) {
    return precise::observedUt(t, star.epochs, star.ra, star.de);
}

double PreciseSearchSky::starAltitude(const Star& star, double jd) {
    if (!sky_ || !(std::abs(jd - sky_->jdNightUt) <= 0.5)) {
        sky_ = precise::makePreciseSky(jd, site_);
        placeOf_ = nullptr;
    }
    if (placeOf_ != &star) {
        place_ = precise::starPlace(*sky_, star.ra, star.de);
        placeOf_ = &star;
    }
    return precise::altitude(*sky_, place_, jd);
}

double PreciseSearchSky::sunAltitude(double jd) { return precise::sunTopocentric(jd, site_).altitudeDeg; }

}  // namespace kelvarix
