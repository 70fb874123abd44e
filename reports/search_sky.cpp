#include "reports/search_sky.h"

#include <cmath>

#include "astro/horizon.h"
#include "astro/sun.h"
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

PreciseSearchSky::PreciseSearchSky(const Observatory& obs) : obs_(obs), site_(preciseSite(obs)) {}

bool PreciseSearchSky::mayPass(const Star& star, const double (&at)[3], double minAlt, double maxSun) {
    // The closed formulas' geometric altitudes at the catalogue's instants
    // differ from the precise ones by refraction (under 0.6° above the
    // horizon), precession (1.4° a century from 2000) and the light time
    // and TT − UT (at most 10 minutes: 2.5° of the sky's turn): 5° covers
    // them all. The Sun's closed-formula place is within 0.01°.
    constexpr double kMargin = 5.0;
    for (double t : at)
        if (EQ2Alt(t, star.ra, star.de, obs_.lon, obs_.lat) < minAlt - kMargin) return false;
    const Equatorial sun = SunCoordinates(at[1]);
    for (double t : at)
        if (EQ2Alt(t, sun.ra, sun.de, obs_.lon, obs_.lat) > maxSun + kMargin) return false;
    return true;
}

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
