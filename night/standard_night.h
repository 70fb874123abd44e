#pragma once
// The night in the standard astronomy, from the closed formulas: the Sun and
// Moon records, every star's minima and altitudes, the chart's star nights
// and the search's sky.
#include <cstddef>
#include <functional>
#include <cstdint>
#include <vector>

#include "astro/equatorial.h"
#include "astro/horizon.h"
#include "astro/sun.h"
#include "catalogue/catalogue.h"
#include "night/astronomy.h"
#include "night/minima.h"
#include "night/night_records.h"
#include "night/night_window.h"
#include "astro/observatory.h"
#include "night/star_night.h"

namespace kelvarix {

// The night's Sun record: the position at local midnight serves the whole
// night (Meeus chapter 25, low accuracy).
SunRecord computeSun(const NightWindow& night, const Observatory& obs);

// NaN where the Sun does not rise or set (a NaN set makes every field NaN). Where sunset falls in the UT day
// before jd_night0 and sunrise in the day that begins there (a night in
// Europe or Africa), the bounds are jd_night0 − 1 + set/24 and
// jd_night0 + rise/24 and the length 24 − set + rise, to the last bit.
NightBounds nightBounds(const NightWindow& night, const SunRecord& sun);

// The night's Moon record: the position at local midnight serves the whole
// night (Meeus chapter 47); the phases are the mean ones (chapter 49).
MoonRecord computeMoon(const NightWindow& night, const Observatory& obs);

// The night's minima of one star at a time, strictly between the JDs
// `after` and `before`: what minimaBetween gives for all stars, and what a
// night list streamed out in catalogue order asks range by range.
class MinimaBetween : public MinimaFinder {
public:
    MinimaBetween(StarList stars, const NightWindow& night, const Observatory& obs, double after,
                  double before);
    NightMinimum* find(std::size_t i, NightMinimum* out) const override;
    // Leaves alt NaN: the list that asks prints none.
    NightMinimum* findHighEnough(std::size_t i, const AltitudeAtLeast& high, NightMinimum* out) const override;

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

// The work one night shares among all stars.
struct NightSky {
    SiteTerms site;
    double jd_night = 0;      // centre of the minima window, JD
    std::vector<double> lst;  // local sidereal time at each instant of the 10-minute grid, degrees
};
NightSky makeNightSky(const NightWindow& night, const Observatory& obs);

// The star's track (geometric altitudes), minima and eclipses for the night. Throws Error when the
// period is 0 or an eclipse track would be unreasonably long.
StarNight computeStarNight(const Star& star, const NightSky& sky);

// The nights of stars[first, last), for one page of the chart.
std::vector<StarNight> computeStarNights(StarList stars, const NightSky& sky);

// The Sun's position (degrees) at a JD.
using SunPosition = std::function<Equatorial(double jd)>;

// The search's sky: geometric altitudes; the Sun's position (SunCoordinates
// unless a test gives another) of the candidate's minimum serves its whole
// eclipse; the catalogue's times are UT.
class StandardSearchSky : public SearchSky {
public:
    explicit StandardSearchSky(const Observatory& obs, SunPosition sunAt = SunCoordinates);
    double observed(const Star&, double t) override { return t; }
    void candidate(double jd) override;
    double starAltitude(const Star& star, double jd) override;
    double sunAltitude(double jd) override;

private:
    Observatory obs_;
    SunPosition sunAt_;
    Equatorial sun_{0, 0};
};

// The minima of every star within half a day of local midnight whose time
// lies strictly between the JDs `after` and `before`, star by star in
// catalogue order, each star's in its order. Throws Error at the first star
// with period 0, whatever the bounds.
NightMinima minimaBetween(StarList stars, const NightWindow& night,
                          const Observatory& obs, double after, double before);

}  // namespace kelvarix
