#include "night/minima.h"

#include <algorithm>
#include <cmath>

#include "common/error.h"
#include "common/format.h"
#include "common/numeric.h"
#include "common/text.h"

namespace kelvarix {
namespace {

// Candidate epochs around the nearest whole one, in halves: the offsets run
// from `first` by 0.5 below `first` + 2.1 epochs beyond it, i.e. -5 .. 5 for
// short periods and -1 .. 1 from one day on.
constexpr double kShortFirst = -5.0;
constexpr std::size_t kShortCount = WindowMinima::kMost;  // ceil((5.1 - -5) / 0.5)
constexpr double kLongFirst = -1.0;
constexpr std::size_t kLongCount = 5;  // ceil((1.1 - -1) / 0.5)
constexpr double kCandidateStep = 0.5;

// An eclipse track longer than this (a duration of 1000 periods) is a
// catalogue error, not an eclipse; it would only exhaust the memory.
constexpr double kMaxTrackPoints = 100000;

}  // namespace

Error periodIsZero(std::string_view name) { return Error(fmt::format("star {}: period is 0", quoted(name))); }

WindowMinima minimaTimes(const Star& star, double jd) {
    if (star.p == 0) throw periodIsZero(star.name);
    return minimaTimesOf(star.t0, star.p, jd);
}

WindowMinima minimaTimesOf(double t0, double p, double jd) {
    // Nearest whole epoch, halves to even; NaN or infinite values simply
    // leave no candidate inside the window.
    const double quotient = (jd - t0) / p;
    const double nearest = roundHalfEven(quotient);
    const bool shortPeriod = p < 1;
    const double first = shortPeriod ? kShortFirst : kLongFirst;
    const auto count = static_cast<std::ptrdiff_t>(shortPeriod ? kShortCount : kLongCount);

    auto epochAt = [&](std::ptrdiff_t k) { return nearest + (first + static_cast<double>(k) * kCandidateStep); };
    auto inside = [&](std::ptrdiff_t k) { return std::abs(t0 + epochAt(k) * p - jd) < 0.5; };

    // The candidates inside are one run: rounding keeps the epochs, their
    // times and the times' distances from jd in the candidates' order, so
    // those below half a day lie together, and the run is found from its
    // ends. Where rounding is far below a candidate's step, the run lies
    // within a candidate of where the quotient puts it (jd is candidate
    // `centre`, and half a day is 1/|p| candidates), and only those are
    // tried: a few where all 21 of a short period were, for every star of a
    // night list. Far from today's epochs and periods, all are tried.
    std::ptrdiff_t begin = 0, end = count;  // the candidates tried, then the run: [begin, end)
    const bool estimable = std::abs(t0) < 1e9 && std::abs(jd) < 1e9 && std::abs(p) > 1e-4;
    if (estimable) {
        const double centre = 2.0 * (quotient - nearest - first);
        const double reach = 1.0 / std::abs(p);
        const double from = std::clamp(centre - reach, 0.0, static_cast<double>(count));
        const double to = std::clamp(centre + reach + 2.0, 0.0, static_cast<double>(count));
        begin = static_cast<std::ptrdiff_t>(from);
        end = static_cast<std::ptrdiff_t>(to);
    }
    while (begin < end && !inside(begin)) ++begin;
    while (end > begin && !inside(end - 1)) --end;
    if (begin < end) {  // the run reaches no further (a check that costs two tries)
        while (begin > 0 && inside(begin - 1)) --begin;
        while (end < count && inside(end)) ++end;
    }

    WindowMinima w;
    for (std::ptrdiff_t k = begin; k < end; ++k) {
        w.epoch[w.count] = epochAt(k);
        w.at[w.count].jd = t0 + w.epoch[w.count] * p;
        ++w.count;
    }
    return w;
}

MinimumKind kindOfEpoch(double epoch) {
    return rem(epoch, 1.0) == 0 ? MinimumKind::primary : MinimumKind::secondary;
}

WindowMinima windowMinima(const Star& star, double jd, const SiteTerms& site) {
    WindowMinima w = minimaTimes(star, jd);
    BodyTerms body = bodyTerms(star.ra, star.de, site);
    for (std::size_t j = 0; j < w.count; ++j) {
        w.at[j].alt = altitudeAt(localSiderealTime(w.at[j].jd, site), body);
        w.at[j].kind = kindOfEpoch(w.epoch[j]);
    }
    return w;
}

EclipseSampling eclipseSampling(const Star& star) {
    EclipseSampling s;
    s.step = star.dur > 0.1 ? 0.01 : 0.001;
    double count = std::ceil(star.dur / s.step);
    if (!(count > 0)) return s;
    if (count > kMaxTrackPoints)
        throw Error(fmt::format("star {}: eclipse duration {:g} is too long", quoted(star.name),
                                Num{star.dur}));
    s.count = static_cast<std::size_t>(count);
    return s;
}

}  // namespace kelvarix
