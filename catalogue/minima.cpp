#include "catalogue/minima.h"

#include <array>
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
constexpr std::size_t kLongCount = 5;    // ceil((1.1 - -1) / 0.5)
constexpr double kCandidateStep = 0.5;

// An eclipse track longer than this (a duration of 1000 periods) is a
// catalogue error, not an eclipse; it would only exhaust the memory.
constexpr double kMaxTrackPoints = 100000;

double trackStep(double dur) { return dur > 0.1 ? 0.01 : 0.001; }

// Points of each eclipse track: ceil(dur / dt), none for a duration that is
// zero, negative or not a number.
std::size_t trackLength(const Star& star) {
    double count = std::ceil(star.dur / trackStep(star.dur));
    if (!(count > 0)) return 0;
    if (count > kMaxTrackPoints)
        throw Error(strf("star %s: eclipse duration %g is too long", quoted(star.name), star.dur));
    return static_cast<std::size_t>(count);
}

}  // namespace

WindowMinima minimaTimes(const Star& star, double jd) {
    if (star.p == 0) throw Error(strf("star %s: period is 0", quoted(star.name)));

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
            w.jd[w.count] = time;
            ++w.count;
        }
    }
    return w;
}

WindowMinima windowMinima(const Star& star, double jd, const SiteTerms& site) {
    WindowMinima w = minimaTimes(star, jd);
    BodyTerms body = bodyTerms(star.ra, star.de, site);
    for (std::size_t j = 0; j < w.count; ++j) {
        w.alt[j] = altitudeAt(localSiderealTime(w.jd[j], site), body);
        // 0 for whole epochs, 1 for halves, also below epoch 0.
        w.kind[j] = rem(w.epoch[j], 1.0) * 2;
    }
    return w;
}

void predictMinima(Star& star, double jd, const SiteTerms& site, bool tracks) {
    const WindowMinima w = windowMinima(star, jd, site);
    const std::size_t found = w.count;
    std::size_t points = tracks ? trackLength(star) : 0;

    // One allocation per array at most, none when the memory of an earlier
    // night suffices.
    star.min.jd.assign(w.jd.begin(), w.jd.begin() + found);
    star.min.alt.assign(w.alt.begin(), w.alt.begin() + found);
    star.min.kind.assign(w.kind.begin(), w.kind.begin() + found);

    EclipseTracks& part = star.part;
    if (!tracks) {
        part.jd.clear();
        part.alt.clear();
        return;
    }
    // Resizing keeps the inner arrays' memory from an earlier night.
    part.jd.resize(found);
    part.alt.resize(found);
    double dt = trackStep(star.dur);
    BodyTerms body = bodyTerms(star.ra, star.de, site);
    for (std::size_t j = 0; j < found; ++j) {
        double start = w.epoch[j] - star.dur / 2;
        std::vector<double>& trackJd = part.jd[j];
        std::vector<double>& trackAlt = part.alt[j];
        trackJd.resize(points);
        trackAlt.resize(points);
        for (std::size_t k = 0; k < points; ++k) {
            trackJd[k] = star.t0 + (start + static_cast<double>(k) * dt) * star.p;
            trackAlt[k] = altitudeAt(localSiderealTime(trackJd[k], site), body);
        }
    }
}

}  // namespace kelvarix
