#include "catalogue/minima.h"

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

WindowMinima minimaTimes(const Star& star, double jd) {
    if (star.p == 0) throw Error(fmt::format("star {}: period is 0", quoted(star.name)));

    // Nearest whole epoch, halves to even; NaN or infinite values simply
    // leave no candidate inside the window.
    double nearest = roundHalfEven((jd - star.t0) / star.p);
    bool shortPeriod = star.p < 1;
    double first = shortPeriod ? kShortFirst : kLongFirst;
    std::size_t count = shortPeriod ? kShortCount : kLongCount;

    WindowMinima w;
    for (std::size_t k = 0; k < count; ++k) {
        double epoch = nearest + (first + static_cast<double>(k) * kCandidateStep);
        double time = star.t0 + epoch * star.p;
        if (std::abs(time - jd) < 0.5) {
            w.epoch[w.count] = epoch;
            w.at[w.count].jd = time;
            ++w.count;
        }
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
