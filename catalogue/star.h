#pragma once
// One catalogue entry: a star's name, position and light elements, as read
// from the catalogue. What a night makes of it lives in the night's results
// (catalogue/star_night.h), owned by the action that computed them.
#include <string>

#include "astro/precise/light_time.h"

namespace kelvarix {

struct Star {
    // An empty record, a slot for the loader to fill.
    Star() = default;
    Star(std::string name, double ra, double de, double t0, double p, double dur,
         std::string info, std::string typ)
        : name(std::move(name)), ra(ra), de(de), t0(t0), p(p), dur(dur),
          info(std::move(info)), typ(std::move(typ)) {}

    std::string name;  // UTF-8, one or two words
    double ra = 0;     // right ascension, degrees in [0, 360) for a sane catalogue
    double de = 0;     // declination, degrees
    double t0 = 0;     // JD of a primary minimum
    double p = 0;      // period, days
    double dur = 0;    // eclipse length as a fraction of the period; 0 when unknown
    std::string info;  // the rest of the line, as written
    std::string typ;   // the heading the star stands under
    // The time system of t0, from the catalogue's "## epochs:" lines; read
    // only by the precise mode, which converts minima to the observer's UT.
    precise::EpochSystem epochs = precise::EpochSystem::jd;
};

}  // namespace kelvarix
