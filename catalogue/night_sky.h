#pragma once
// A star's night computed the fast way for big catalogues: what is the same
// for every star (the site's sines and cosines, the local sidereal time of
// each grid instant) is worked out once per night. The results are the same
// to the last bit as those of Star::AltAz and Star::Minima.
#include <vector>

#include "astro/horizon.h"
#include "catalogue/night.h"
#include "catalogue/observatory.h"
#include "catalogue/star.h"

namespace kelvarix {

// Which of a star's night results to compute: each action computes only
// what it reads (the night list reads only min; a chart page reads all).
enum class StarParts : unsigned {
    none = 0,
    track = 1,     // alt, on the 10-minute grid
    minima = 2,    // min
    eclipses = 4,  // part; computes min as well, since part pairs with it
    all = 7,
};
constexpr StarParts operator|(StarParts a, StarParts b) {
    return static_cast<StarParts>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool has(StarParts set, StarParts part) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(part)) != 0;
}

// The work one night shares among all stars.
struct NightSky {
    SiteTerms site;
    double jd_night = 0;     // centre of the minima window
    std::vector<double> lst; // local sidereal time at each instant of the 10-minute grid
};
NightSky makeNightSky(const NightWindow& night, const Observatory& obs);

// Replaces the star's alt, min and part for the night: each requested part is
// computed, each other one emptied, so no result of an earlier night is left
// beside the new ones. Throws Error when the star's period is 0 and its
// minima are requested.
void computeStarNight(Star& star, const NightSky& sky, StarParts what);

}  // namespace kelvarix
