#include "night/precise_search_sky.h"

#include <cmath>

#include "astro/equatorial.h"
#include "astro/horizon.h"
#include "astro/sun.h"
#include "precise/light_time.h"
#include "precise/sun_moon.h"

namespace kelvarix {

PreciseSearchSky::PreciseSearchSky(const Observatory& obs) : obs_(obs) {}

void PreciseSearchSky::beginSearch() {
    // A search is of one star: the light times and place kept are those of
    // the star searched before. The frame depends on the instant it was made
    // for; the Sun's altitudes kept are those of their instants alone.
    sky_.reset();
    placeKnown_ = false;
    shiftKnown_ = false;
}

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
    // The light time and TT − UT change by under 0.4 s in an hour, and
    // smoothly: linear between the hour's ends they are right to a
    // millisecond.
    const double hour = std::floor(t * 24.0);
    if (!std::isfinite(hour)) return precise::observedUt(t, star.epochs, star.ra, star.de);
    if (!shiftKnown_ || hour != shiftHour_) {
        for (int i = 0; i < 2; ++i) {
            const double at = (hour + i) / 24.0;
            shiftAt_[i] = precise::observedUt(at, star.epochs, star.ra, star.de) - at;
        }
        shiftKnown_ = true;
        shiftHour_ = hour;
    }
    const double f = t * 24.0 - hour;
    return t + shiftAt_[0] + f * (shiftAt_[1] - shiftAt_[0]);
}

double PreciseSearchSky::starAltitude(const Star& star, double jd) {
    if (!sky_ || !(std::abs(jd - sky_->jdNightUt) <= 0.5)) {
        sky_ = precise::makePreciseSky(jd, obs_);
        placeKnown_ = false;
    }
    if (!placeKnown_) {
        place_ = precise::starPlace(*sky_, star.ra, star.de);
        placeKnown_ = true;
    }
    return precise::altitude(*sky_, place_, jd);
}

double PreciseSearchSky::sunAltitude(double jd) {
    // Over 5 minutes the Sun's altitude departs from its chord by under 0.2′.
    constexpr double kSpansPerDay = 24 * 12;
    const double span = std::floor(jd * kSpansPerDay);
    if (!std::isfinite(span) || std::abs(span) > 1e15) return precise::sunTopocentric(jd, obs_).altitudeDeg;
    auto at = [&](double edge) {
        const auto key = static_cast<long long>(edge);
        auto found = sunAltitudes_.find(key);
        if (found != sunAltitudes_.end()) return found->second;
        if (sunAltitudes_.size() > 100000) sunAltitudes_.clear();  // a long search keeps only a recent part
        return sunAltitudes_[key] = precise::sunTopocentric(edge / kSpansPerDay, obs_).altitudeDeg;
    };
    const double a = at(span), b = at(span + 1);
    return a + (jd * kSpansPerDay - span) * (b - a);
}

}  // namespace kelvarix
