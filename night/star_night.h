#pragma once
// A star's night: its altitude track over the night, its minima within half
// a day of local midnight and the track of each eclipse. What is the same for
// every star (the site's terms, the local sidereal time of each grid instant)
// is worked out once per night in a NightSky.
#include <functional>
#include <span>
#include <vector>

#include "astro/horizon.h"
#include "night/minima.h"
#include "night/night_window.h"
#include "astro/observatory.h"
#include "catalogue/catalogue.h"

namespace kelvarix {

// One eclipse: its instants (JD, UT) and the star's altitude at each
// (degrees), one point per 0.01 period (0.001 for short eclipses).
struct EclipseTrack {
    std::vector<double> jd;
    std::vector<double> alt;
};

struct StarNight {
    std::vector<double> alt;             // degrees, on the night's 10-minute grid
    std::vector<Minimum> minima;         // ascending by epoch
    std::vector<EclipseTrack> eclipses;  // paired with minima by index
};

// The work one night shares among all stars.
struct NightSky {
    SiteTerms site;
    double jd_night = 0;      // centre of the minima window, JD
    std::vector<double> lst;  // local sidereal time at each instant of the 10-minute grid, degrees
};
NightSky makeNightSky(const NightWindow& night, const Observatory& obs);

// The star's track, minima and eclipses for the night. Throws Error when the
// period is 0 or an eclipse track would be unreasonably long.
StarNight computeStarNight(const Star& star, const NightSky& sky);

// The nights of stars[first, last), for one page of the chart.
std::vector<StarNight> computeStarNights(StarList stars, const NightSky& sky);

// Computes the nights of a run of stars (one chart page) the way the program
// runs: from a NightSky, or with the precise astronomy.
using StarNightsOf = std::function<std::vector<StarNight>(StarList)>;

// Throws the Error that computing the minima of every star would throw first
// in catalogue order (a period of 0), so that a faulty catalogue is refused
// before any page is drawn or any question asked.
void checkMinima(StarList stars);

}  // namespace kelvarix
