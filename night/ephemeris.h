#pragma once
// The Sun and Moon records of a night, and every star's minima of the night.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "astro/horizon.h"
#include "catalogue/catalogue.h"
#include "night/minima.h"
#include "night/night_window.h"
#include "astro/observatory.h"
#include "common/memory.h"
#include "common/parallel.h"

namespace kelvarix {

// The instants (JD, UT) of the sunset that begins the night and the sunrise
// that ends it.
struct SunEvents {
    double set;
    double rise;
};

struct SunRecord {
    double ra = 0;            // degrees, -180..180, at local midnight
    double de = 0;            // degrees
    std::vector<double> alt;  // degrees, on the 1-minute grid
    double rise = 0;          // hours after jd_night0 in [0, 24); NaN when the Sun does not rise
    double set = 0;           // likewise for setting
    // The precise mode finds the night's sunset and sunrise at the events
    // themselves; the night's bounds are then these instants.
    std::optional<SunEvents> events;
};

struct MoonRecord {
    double ra_sun = 0, de_sun = 0;
    double ra = 0, de = 0;
    std::vector<double> alt;  // on the 10-minute grid
    double rise = 0, set = 0; // hours after jd_night0
    double new_ = 0;          // JD of the last mean new Moon at or before jd_night0 ("new")
    double new1 = 0;          // the next mean new Moon
    double full = 0;          // mean full Moon of the current lunation
    double vek = 0;           // age in days at jd_night0
    double faza = 0;          // vek as a fraction of the lunation
};

// The night's Sun record: the position at local midnight serves the whole
// night (Meeus chapter 25, low accuracy).
SunRecord computeSun(const NightWindow& night, const Observatory& obs);

// The dark part of the night, between the sunset and the sunrise that frame
// the night window's local midnight jd_night.
struct NightBounds {
    double sunset = 0;       // JD (UT) whose clock time is sun.set, in [jd_night − 0.5, jd_night + 0.5)
    double sunrise = 0;      // the first JD after sunset whose clock time is sun.rise
    double lengthHours = 0;  // hours from sunset to sunrise, in (0, 24]
};
// NaN where the Sun does not rise or set (a NaN set makes every field NaN). Where sunset falls in the UT day
// before jd_night0 and sunrise in the day that begins there (a night in
// Europe or Africa), the bounds are jd_night0 − 1 + set/24 and
// jd_night0 + rise/24 and the length 24 − set + rise, to the last bit.
NightBounds nightBounds(const NightWindow& night, const SunRecord& sun);

// The night's Moon record: the position at local midnight serves the whole
// night (Meeus chapter 47); the phases are the mean ones (chapter 49).
MoonRecord computeMoon(const NightWindow& night, const Observatory& obs);

// One of the night's minima, with the index of its star in the catalogue.
// 24 bytes: a big catalogue's night holds tens of millions of them. Left
// unset when made without values, as in NightMinima sized to be filled.
struct NightMinimum {
    NightMinimum() = default;
    NightMinimum(std::size_t star, double jd, double alt, MinimumKind kind, unsigned slot = 0)
        : star(static_cast<std::uint32_t>(star)), kind(kind), slot(static_cast<std::uint8_t>(slot)), jd(jd),
          alt(alt) {}

    std::uint32_t star;  // index in the catalogue
    MinimumKind kind;
    std::uint8_t slot;   // the minimum's place among its star's minima of the night
    double jd;           // JD, UT
    double alt;          // the star's altitude, degrees
};

using NightMinima = std::vector<NightMinimum, UnsetBigAllocator<NightMinimum>>;

// The JDs strictly between `after` and `before`, where a night's minima
// are kept; a NaN bound holds none.
struct OpenSpan {
    double after, before;
    bool holds(double jd) const { return jd > after && jd < before; }
};

// The night's minima of one star at a time, strictly between the JDs
// `after` and `before`: what minimaBetween gives for all stars, and what a
// night list streamed out in catalogue order asks range by range.
class MinimaBetween {
public:
    MinimaBetween(StarList stars, const NightWindow& night, const Observatory& obs, double after,
                  double before);
    // How many of star i's minima lie inside, found without their altitudes.
    // Throws Error when the star's period is 0.
    std::size_t count(std::size_t i) const;
    // Star i's minima inside, in order, with their altitudes, written at out
    // (room for WindowMinima::kMost); returns their end. Throws as count.
    NightMinimum* find(std::size_t i, NightMinimum* out) const;
    // Of those, the ones at which the star stands at least as high as
    // `high` asks, without their altitudes (alt is NaN): for a list that
    // prints none.
    NightMinimum* findHighEnough(std::size_t i, const AltitudeAtLeast& high, NightMinimum* out) const;

private:
    WindowMinima timesOf(std::size_t i, const StarElements& star) const;
    // Hands each of star i's minima inside, in order, to
    // write(out, minimum, lst, body) with the local sidereal time of its
    // instant and the star's terms; write returns the new end.
    template <class Write>
    NightMinimum* eachInside(std::size_t i, NightMinimum* out, const Write& write) const;

    StarList stars_;
    double jdNight_;
    SiteTerms site_;
    OpenSpan inside_;
};

// All stars' minima from a finder such as MinimaBetween, gathered in
// catalogue order on all cores: counted first, then found.
template <class Finder>
NightMinima minimaOfAllStars(std::size_t stars, const Finder& finder) {
    return gatherInOrder<NightMinima>(
        stars, kStarsPerTask,
        [&](std::size_t first, std::size_t last) {
            std::size_t count = 0;
            for (std::size_t i = first; i < last; ++i) count += finder.count(i);
            return count;
        },
        [&](std::size_t first, std::size_t last, NightMinimum* out) {
            for (std::size_t i = first; i < last; ++i) out = finder.find(i, out);
        });
}

// The minima of every star within half a day of local midnight whose time
// lies strictly between the JDs `after` and `before`, star by star in
// catalogue order, each star's in its order. Throws Error at the first star
// with period 0, whatever the bounds.
NightMinima minimaBetween(StarList stars, const NightWindow& night,
                          const Observatory& obs, double after, double before);

}  // namespace kelvarix
