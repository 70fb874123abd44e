#pragma once
// What a night's astronomy gives the reports, whichever astronomy computed
// it (night/astronomy.h): the Sun and Moon records, the dark part of the
// night and the stars' minima inside it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "night/minima.h"
#include "common/memory.h"

namespace kelvarix {

// The dark part of the night, between the sunset and the sunrise that frame
// the night window's local midnight jd_night. NaN where the Sun does not set
// or rise.
struct NightBounds {
    double sunset = 0;       // JD (UT), within half a day of jd_night
    double sunrise = 0;      // the first sunrise after it, JD (UT)
    double lengthHours = 0;  // hours from sunset to sunrise, in (0, 24]
};

// Altitudes are geometric (the centre of the body, no refraction) in the
// standard astronomy, apparent topocentric and refracted in the precise one.
struct SunRecord {
    double ra = 0;            // apparent (precise) or mean (standard) place at local midnight, degrees
    double de = 0;            // degrees
    std::vector<double> alt;  // degrees, on the night window's 1-minute grid
    // Clock hours after jd_night0 in [0, 24), NaN when there is none: the
    // rising and setting of the Sun's centre on the true horizon at its
    // midnight place (standard), or of its centre at -0.833° apparent
    // altitude found at the events themselves (precise).
    double rise = 0;
    double set = 0;
    NightBounds bounds;  // the night the rise and set frame
};

struct MoonRecord {
    double ra_sun = 0, de_sun = 0;  // the Sun's place at local midnight, degrees
    double ra = 0, de = 0;          // the Moon's place at local midnight, degrees
    std::vector<double> alt;        // degrees, on the 10-minute grid
    // Clock hours after jd_night0, NaN when there is none: of the centre on
    // the true horizon at the midnight place (standard), or of the upper limb
    // within half a day of local midnight (precise).
    double rise = 0, set = 0;
    // The phases: mean ones (standard) or true ones (precise).
    double new_ = 0;  // JD of the last new Moon at or before jd_night0
    double new1 = 0;  // the next new Moon
    double full = 0;  // the full Moon of this lunation
    double vek = 0;   // age in days at jd_night0
    double faza = 0;  // vek as a fraction of the lunation
};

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
    // JD (UT): the catalogue's time (standard), or the instant its light
    // reaches the Earth, from the epochs' time system (precise).
    double jd;
    double alt;  // the star's altitude, degrees (see SunRecord); NaN where not asked for
};

using NightMinima = std::vector<NightMinimum, UnsetBigAllocator<NightMinimum>>;

// The JDs strictly between `after` and `before`, where a night's minima
// are kept; a NaN bound holds none.
struct OpenSpan {
    double after, before;
    bool holds(double jd) const { return jd > after && jd < before; }
};

}  // namespace kelvarix
