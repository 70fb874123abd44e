/*
 * Computes a night from closed formulas, taking one position per body and letting only the
 * sidereal time change its altitude. The Sun and Moon records use the position at local midnight,
 * while the search takes the Sun's anew for each candidate. For stars, the terms of the site and
 * of the star are prepared first and then combined with a sidereal time per instant. Minima come
 * from a window around local midnight and are filtered by an open span for lists, or sampled into
 * eclipse tracks for charts.
 */
#include "night/standard_night.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

#include "astro/calendar.h"
#include "astro/horizon.h"
#include "astro/moon.h"
#include "astro/sun.h"
#include "night/minima.h"
#include "common/error.h"
#include "common/numeric.h"
#include "common/parallel.h"

namespace kelvarix {
namespace {

constexpr double kSynodicMonth = 29.530588861;

// The last mean new Moon at or before jd_night0 (Meeus chapter 49, mean
// phases only): the lunation number from the calendar date of jd0, then back
// one mean month at a time.
double lastMeanNewMoon(double jd0, double jd_night0) {
    DateTime date = jd2date(jd0);
    // Counting January as 1/12 puts the estimate late, as it must be, since the loop below only
    // steps back. For 2024-06-15, 24.541 × 12.3685 = 303.5 gives k = 304 and n = 2460527.40; with
    // jd_night0 = 2460476.5 two steps back give 2460468.34.
    double k = roundHalfEven((date.year + date.month / 12.0 + date.day / 365.0 - 2000) * 12.3685);
    double t = k / 1236.85;
    double t2 = t * t;
    double n = 2451550.09766 + kSynodicMonth * k + 0.00015437 * t2 - 0.00000015 * (t2 * t) +
               0.00000000073 * (t2 * t2);
    // The night lies a month or two before the estimate; a midnight far
    // from jd0 could only come from a broken night window and must not spin.
    if (std::isinf(jd_night0) || n - jd_night0 > 1000 * kSynodicMonth)
        throw std::logic_error("the night's midnight lies far from its date");
    while (jd_night0 < n) n -= kSynodicMonth;
    return n;
}

}  // namespace

SunRecord computeSun(const NightWindow& night, const Observatory& obs) {
    Equatorial pos = SunCoordinates(night.jd_night);
    SunRecord sun;
    sun.ra = pos.ra;
    sun.de = pos.de;
    sun.alt = EQ2Alt(night.jd_sun, pos.ra, pos.de, obs.lon, obs.lat);
    RiseSetHours hours = RiseSet(night.jd_night0, pos.ra, pos.de, obs.lon, obs.lat);
    sun.rise = hours.rise;
    sun.set = hours.set;
    // The bounds are derived from the rise and set hours, so both must be stored first.
    sun.bounds = nightBounds(night, sun);
    return sun;
}

// With local midnight at jd_night0 + 0.3, sunset at 1 h and sunrise at 13 h, setDays is
// ceil(−0.24) = 0 and sunrise falls on the same UT day, a night of 12 hours. If only the sunrise
// is NaN, the sunset stays valid while the sunrise and the length become NaN.
NightBounds nightBounds(const NightWindow& night, const SunRecord& sun) {
    const double setDay = sun.set / 24.0;
    const double riseDay = sun.rise / 24.0;
    // The whole days from jd_night0 to the sunset's UT day that puts the
    // sunset within half a day of local midnight; checked against rounding.
    double setDays = std::ceil(night.jd_night - 0.5 - (night.jd_night0 + setDay));
    // Sunset exactly half a day before midnight is kept; exactly half a day after, it moves back a
    // day.
    if (night.jd_night0 + setDays + setDay < night.jd_night - 0.5) setDays += 1;
    if (night.jd_night0 + setDays + setDay >= night.jd_night + 0.5) setDays -= 1;
    // Sunrise on the same UT day when its clock time is later, else the next.
    const double riseDays = riseDay > setDay ? setDays : setDays + 1;
    NightBounds bounds;
    bounds.sunset = night.jd_night0 + setDays + setDay;
    bounds.sunrise = night.jd_night0 + riseDays + riseDay;
    // Taken from the clock hours, because subtracting two large JDs would lose the last digits.
    bounds.lengthHours = 24.0 * (riseDays - setDays) - sun.set + sun.rise;
    return bounds;
}

MoonRecord computeMoon(const NightWindow& night, const Observatory& obs) {
    MoonRecord moon;
    Equatorial sun = SunCoordinates(night.jd_night);
    Equatorial pos = MoonCoordinates(night.jd_night);
    moon.ra_sun = sun.ra;
    moon.de_sun = sun.de;
    moon.ra = pos.ra;
    moon.de = pos.de;
    // The midnight position serves the whole night.
    moon.alt = EQ2Alt(night.jd, pos.ra, pos.de, obs.lon, obs.lat);
    RiseSetHours hours = RiseSet(night.jd_night0, pos.ra, pos.de, obs.lon, obs.lat);
    moon.rise = hours.rise;
    moon.set = hours.set;

    double lastNew = lastMeanNewMoon(night.jd0, night.jd_night0);
    moon.new_ = lastNew;
    moon.new1 = lastNew + kSynodicMonth;
    moon.full = lastNew + 14.7652944305;
    moon.vek = night.jd_night0 - lastNew;
    // Days since the mean new Moon as a fraction of the month: 8.16 days give 0.28.
    moon.faza = moon.vek / kSynodicMonth;
    return moon;
}

MinimaBetween::MinimaBetween(StarList stars, const NightWindow& night, const Observatory& obs,
                             double after, double before)
    : stars_(stars), jdNight_(night.jd_night), site_(siteTerms(obs.lon, obs.lat)),
      inside_{after, before} {}

WindowMinima MinimaBetween::timesOf(std::size_t i, const StarElements& star) const {
    if (star.p == 0) throw periodIsZero(stars_.name(i));
    return minimaTimesOf(star.t0, star.p, jdNight_);
}

// The shared loop of both finders. The period is checked before the span is applied, so a period
// of 0 throws even if nothing would lie inside. The caller must provide room at out for each
// minimum written.
template <class Write>
NightMinimum* MinimaBetween::eachInside(std::size_t i, NightMinimum* out, const Write& write) const {
    const StarElements star = stars_.elements(i);
    const WindowMinima w = timesOf(i, star);
    // The star's terms only for stars with minima inside: about half of them.
    std::optional<BodyTerms> body;
    for (std::size_t j = 0; j < w.count; ++j) {
        const double jd = w.at[j].jd;
        if (!inside_.holds(jd)) continue;
        if (!body) body = bodyTerms(star.ra, star.de, site_);
        // The last argument is the index in the whole window, so minima skipped by the span still
        // count in it.
        const NightMinimum minimum(i, jd, std::numeric_limits<double>::quiet_NaN(), kindOfEpoch(w.epoch[j]),
                                   unsigned(j));
        out = write(out, minimum, localSiderealTime(jd, site_), *body);
    }
    return out;
}

NightMinimum* MinimaBetween::find(std::size_t i, NightMinimum* out) const {
    return eachInside(i, out, [](NightMinimum* to, NightMinimum minimum, double lst, const BodyTerms& body) {
        minimum.alt = altitudeAt(lst, body);
        *to = minimum;
        return to + 1;
    });
}

NightMinimum* MinimaBetween::findHighEnough(std::size_t i, const AltitudeAtLeast& high, NightMinimum* out) const {
    return eachInside(i, out, [&](NightMinimum* to, const NightMinimum& minimum, double lst, const BodyTerms& body) {
        // Returning the end unchanged drops the minimum, and the next one takes its slot.
        if (!high(lst, body)) return to;
        *to = minimum;
        return to + 1;
    });
}

NightMinima minimaBetween(StarList stars, const NightWindow& night, const Observatory& obs, double after,
                          double before) {
    return minimaOfAllStars(stars.size(), MinimaBetween(stars, night, obs, after, before));
}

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
        // Epochs and dur are in periods: epoch 100 with dur 0.2 starts the track at 99.9, and a
        // step of 0.01 reaches the minimum at k = 10.
        const double first = w.epoch[j] - star.dur / 2;
        EclipseTrack& track = result.eclipses[j];
        track.jd.resize(sampling.count);
        track.alt.resize(sampling.count);
        for (std::size_t k = 0; k < sampling.count; ++k) {
            // Multiplying by k instead of adding steps keeps rounding errors from piling up along
            // the track.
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

StandardSearchSky::StandardSearchSky(const Observatory& obs, SunPosition sunAt)
    : obs_(obs), sunAt_(std::move(sunAt)) {}

// Must run before sunAltitude for each new candidate, since that method reuses the position stored
// here and takes only the sky's rotation from its own jd.
void StandardSearchSky::candidate(double jd) { sun_ = sunAt_(jd); }

double StandardSearchSky::starAltitude(const Star& star, double jd) {
    return EQ2Alt(jd, star.ra, star.de, obs_.lon, obs_.lat);
}

double StandardSearchSky::sunAltitude(double jd) { return EQ2Alt(jd, sun_.ra, sun_.de, obs_.lon, obs_.lat); }

}  // namespace kelvarix
