#include "night/precise_night.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

#include "precise/light_time.h"
#include "precise/moon_phase.h"
#include "precise/rise_set.h"
#include "precise/sun_moon.h"
#include "night/minima.h"
#include "common/error.h"
#include "common/format.h"
#include "common/numeric.h"
#include "common/parallel.h"
#include "common/text.h"

namespace kelvarix {
namespace {

// Clock hours after jd_night0 of an instant, in [0, 24); NaN stays NaN.
double clockHours(double jd, double jd_night0) { return rem((jd - jd_night0) * 24.0, 24.0); }

// A star's minima seen at the Earth: the catalogue's candidates (in its own
// time system) a little beyond half a day from local midnight, each moved
// to the UT of the light's arrival, then kept within half a day.
struct ObservedMinima {
    std::size_t count = 0;
    std::array<double, WindowMinima::kMost> epoch{};
    std::array<double, WindowMinima::kMost> shift{};  // UT minus the catalogue's time, days
    std::array<Minimum, WindowMinima::kMost> at{};
};

ObservedMinima observedMinima(const Star& star, double jd_night) {
    if (star.p == 0) throw periodIsZero(star.name);
    ObservedMinima out;
    // Light time (at most 8.4 min) and TT − UT keep a minimum within 0.01 day
    // of its catalogue time: the candidates of both edges are looked at.
    for (double edge : {-0.01, 0.0, 0.01}) {
        const WindowMinima w = minimaTimes(star, jd_night + edge);
        for (std::size_t j = 0; j < w.count; ++j) {
            bool known = false;
            for (std::size_t k = 0; k < out.count; ++k) known = known || out.epoch[k] == w.epoch[j];
            if (known) continue;
            const double catalogueTime = w.at[j].jd;
            const double ut = precise::observedUt(catalogueTime, star.epochs, star.ra, star.de);
            if (!(std::abs(ut - jd_night) < 0.5) || out.count == WindowMinima::kMost) continue;
            out.epoch[out.count] = w.epoch[j];
            out.shift[out.count] = ut - catalogueTime;
            out.at[out.count].jd = ut;
            out.at[out.count].kind = kindOfEpoch(w.epoch[j]);
            ++out.count;
        }
    }
    // Ascending by epoch, as the standard computation gives them.
    for (std::size_t i = 1; i < out.count; ++i)
        for (std::size_t k = i; k > 0 && out.epoch[k - 1] > out.epoch[k]; --k) {
            std::swap(out.epoch[k - 1], out.epoch[k]);
            std::swap(out.shift[k - 1], out.shift[k]);
            std::swap(out.at[k - 1], out.at[k]);
        }
    return out;
}

// Altitudes on a grid from the function at every `every`-th point (and the
// last), linear between: the Sun's and the Moon's places cost tens of
// microseconds each, and a long night window holds hundreds of thousands of
// points. Over 10 minutes the altitude curve departs from its chord by under
// 1′, over an hour by under half a degree: enough for the chart's lines.
std::vector<double> sampledAltitudes(const std::vector<double>& grid, std::size_t every,
                                     const std::function<double(double)>& altitudeAt) {
    std::vector<double> alt(grid.size());
    if (grid.empty()) return alt;
    std::size_t from = 0;
    alt[0] = altitudeAt(grid[0]);
    while (from + 1 < grid.size()) {
        const std::size_t to = std::min(from + every, grid.size() - 1);
        alt[to] = altitudeAt(grid[to]);
        for (std::size_t k = from + 1; k < to; ++k) {
            const double f = static_cast<double>(k - from) / static_cast<double>(to - from);
            alt[k] = alt[from] + f * (alt[to] - alt[from]);
        }
        from = to;
    }
    return alt;
}

// Points between samples: every 10 minutes for a night of up to two days,
// hourly beyond (a window of months is no night anyone observes).
std::size_t sampleEvery(const std::vector<double>& grid, double stepMinutes) {
    const double minutes = static_cast<double>(grid.size()) * stepMinutes;
    const double every = (minutes <= 2 * 24 * 60 ? 10.0 : 60.0) / stepMinutes;
    return std::max<std::size_t>(1, static_cast<std::size_t>(every));
}

// A body's altitude track on a grid of points stepMinutes apart.
std::vector<double> altitudeTrack(const std::vector<double>& grid, double stepMinutes,
                                  const std::function<double(double)>& altitudeAt) {
    return sampledAltitudes(grid, sampleEvery(grid, stepMinutes), altitudeAt);
}

// A Sun or Moon record's rising and setting, as clock hours after
// jd_night0 (NaN where there is none).
template <class Record>
void setClockEvents(Record& record, const precise::RiseSetEvents& events, double jd_night0) {
    record.rise = clockHours(events.rise, jd_night0);
    record.set = clockHours(events.set, jd_night0);
}

}  // namespace

SunRecord computePreciseSun(const NightWindow& night, const Observatory& site) {
    const precise::ApparentPlace place = precise::sunApparent(night.jd_night);
    SunRecord sun;
    sun.ra = place.raDeg;
    sun.de = place.decDeg;
    sun.alt = altitudeTrack(night.jd_sun, 1.0, [&](double t) { return precise::sunTopocentric(t, site).altitudeDeg; });
    const precise::RiseSetEvents events = precise::sunEvents(night.jd_night, site);
    setClockEvents(sun, events, night.jd_night0);
    // The night's bounds are the events themselves, not their clock hours.
    sun.bounds = {events.set, events.rise, (events.rise - events.set) * 24.0};
    return sun;
}

MoonRecord computePreciseMoon(const NightWindow& night, const Observatory& site) {
    MoonRecord moon;
    const precise::ApparentPlace sun = precise::sunApparent(night.jd_night);
    const precise::ApparentPlace place = precise::moonApparent(night.jd_night);
    moon.ra_sun = sun.raDeg;
    moon.de_sun = sun.decDeg;
    moon.ra = place.raDeg;
    moon.de = place.decDeg;
    moon.alt = altitudeTrack(night.jd, 10.0, [&](double t) { return precise::moonTopocentric(t, site).altitudeDeg; });
    setClockEvents(moon, precise::moonEvents(night.jd_night, site), night.jd_night0);

    moon.new_ = precise::lastNewMoon(night.jd_night0);
    moon.new1 = precise::nextNewMoon(night.jd_night0);
    moon.full = precise::fullMoonAfter(moon.new_);
    moon.vek = night.jd_night0 - moon.new_;
    moon.faza = moon.vek / (moon.new1 - moon.new_);
    return moon;
}

PreciseNightSky makePreciseNightSky(const NightWindow& night, const Observatory& obs) {
    return {precise::makePreciseSky(night.jd_night, obs), night.jd_night, night.jd};
}

StarNight computePreciseStarNight(const Star& star, const PreciseNightSky& sky) {
    StarNight result;
    const precise::StarPlace place = precise::starPlace(sky.sky, star.ra, star.de);
    result.alt.reserve(sky.grid.size());
    for (double t : sky.grid) result.alt.push_back(precise::altitude(sky.sky, place, t));

    const ObservedMinima w = observedMinima(star, sky.jd_night);
    const EclipseSampling sampling = eclipseSampling(star);
    for (std::size_t j = 0; j < w.count; ++j) {
        Minimum m = w.at[j];
        m.alt = precise::altitude(sky.sky, place, m.jd);
        result.minima.push_back(m);
        EclipseTrack track;
        const double first = w.epoch[j] - star.dur / 2;
        for (std::size_t k = 0; k < sampling.count; ++k) {
            const double t = star.t0 + (first + static_cast<double>(k) * sampling.step) * star.p + w.shift[j];
            track.jd.push_back(t);
            track.alt.push_back(precise::altitude(sky.sky, place, t));
        }
        result.eclipses.push_back(std::move(track));
    }
    return result;
}

PreciseMinimaBetween::PreciseMinimaBetween(StarList stars, const NightWindow& night, const Observatory& obs,
                                           double after, double before)
    : stars_(stars), sky_(makePreciseNightSky(night, obs)), inside_{after, before} {}

NightMinimum* PreciseMinimaBetween::find(std::size_t i, NightMinimum* out) const {
    const Star star = stars_[i];
    const ObservedMinima w = observedMinima(star, sky_.jd_night);
    // The star's place only for stars with minima inside.
    std::optional<precise::StarPlace> place;
    for (std::size_t j = 0; j < w.count; ++j) {
        if (!inside_.holds(w.at[j].jd)) continue;
        if (!place) place = precise::starPlace(sky_.sky, star.ra, star.de);
        *out++ = {i, w.at[j].jd, precise::altitude(sky_.sky, *place, w.at[j].jd), w.at[j].kind, unsigned(j)};
    }
    return out;
}

NightMinimum* PreciseMinimaBetween::findHighEnough(std::size_t i, const AltitudeAtLeast& high,
                                                   NightMinimum* out) const {
    NightMinimum* const first = out;
    NightMinimum* const end = find(i, out);
    for (NightMinimum* m = first; m != end; ++m)
        if (m->alt >= high.minAlt()) *out++ = *m;
    return out;
}

}  // namespace kelvarix
