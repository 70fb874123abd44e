#pragma once
// One catalogue entry: a star's name, position and light elements, as read
// from the catalogue. What a night makes of it lives in the night's results
// (night/star_night.h), owned by the action that computed them.
#include <string_view>

#include "astro/epoch_system.h"

namespace kelvarix {

// A star as seen through its catalogue (catalogue/catalogue.h), which holds
// its texts: a Star is a small value, made on each access, and is valid as
// long as the texts it shows are.
struct Star {
    Star() = default;
    Star(std::string_view name, double ra, double de, double t0, double p, double dur,
         std::string_view info, std::string_view typ,
         EpochSystem epochs = EpochSystem::jd)
        : name(name), ra(ra), de(de), t0(t0), p(p), dur(dur), info(info), typ(typ), epochs(epochs) {}

    std::string_view name;  // UTF-8, one or two words
    double ra = 0;          // right ascension, degrees in [0, 360) for a sane catalogue
    double de = 0;          // declination, degrees
    double t0 = 0;          // JD of a primary minimum
    double p = 0;           // period, days
    double dur = 0;         // eclipse length as a fraction of the period; 0 when unknown
    std::string_view info;  // the rest of the line, as written
    std::string_view typ;   // the heading the star stands under
    // The time system of t0, from the catalogue's "## epochs:" lines; read
    // only by the precise mode, which converts minima to the observer's UT.
    EpochSystem epochs = EpochSystem::jd;
};

// A star's numbers without its texts: what the night's minima of millions
// of stars need.
struct StarElements {
    double ra, de, t0, p, dur;  // as in Star
};

}  // namespace kelvarix
