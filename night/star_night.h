#pragma once
// A star's night, as the chart draws it: its altitude track over the night,
// its minima within half a day of local midnight and the track of each
// eclipse.
#include <functional>
#include <span>
#include <vector>

#include "night/minima.h"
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

// Computes the nights of a run of stars (one chart page) with the run's
// astronomy (Astronomy::starNights).
using StarNightsOf = std::function<std::vector<StarNight>(StarList)>;

// Throws the Error that computing the minima of every star would throw first
// in catalogue order (a period of 0), so that a faulty catalogue is refused
// before any page is drawn or any question asked.
void checkMinima(StarList stars);

}  // namespace kelvarix
