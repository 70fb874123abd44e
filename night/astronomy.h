#pragma once
// The astronomy a run computes with, chosen once where the program starts
// and handed to every report: the closed formulas of the standard mode or
// the IAU models of the precise one. Reports, exports and the chart see only
// this interface; each implementation lives in its own files
// (night/standard_astronomy.h, night/precise_astronomy.h), and a third one
// is one more class and one more line where the mode is chosen.
#include <cstddef>
#include <memory>
#include <string_view>

#include "astro/horizon.h"
#include "astro/observatory.h"
#include "catalogue/catalogue.h"
#include "night/night_records.h"
#include "night/night_window.h"
#include "night/star_night.h"

namespace kelvarix {

// Each star's minima strictly inside a span of one night, star by star, so
// that a night list of millions of stars can be made range by range on all
// cores. Safe to call from several threads at once.
class MinimaFinder {
public:
    virtual ~MinimaFinder() = default;
    // Star i's minima inside, in order, with their altitudes, written at out
    // (room for WindowMinima::kMost); returns their end. Throws Error when
    // the star's period is 0.
    virtual NightMinimum* find(std::size_t i, NightMinimum* out) const = 0;
    // Of those, the ones at which the star stands at least as high as
    // `high` asks; alt may be left NaN. Throws as find.
    virtual NightMinimum* findHighEnough(std::size_t i, const AltitudeAtLeast& high,
                                         NightMinimum* out) const = 0;
};

// Every star's minima from a finder, gathered in catalogue order on all
// cores, each star's found once. Throws as find, the first faulty star in
// catalogue order.
NightMinima minimaOfAllStars(std::size_t stars, const MinimaFinder& finder);

// What the star search asks of each candidate minimum: when its light
// reaches the Earth, and how high the star and the Sun stand at the
// eclipse's instants. A sky serves one search at a time and keeps what it
// computed for the next queries.
class SearchSky {
public:
    virtual ~SearchSky() = default;
    // Called as a star's search begins; until the next call, every star
    // passed is that one star. The sky drops what would make this search's
    // figures depend on the searches it served before, so that one sky
    // serves star after star and each finds what it finds searched alone.
    virtual void beginSearch() {}
    // The instant (JD, UT) at which the minimum at the catalogue's time t of
    // the star is seen.
    virtual double observed(const Star& star, double t) = 0;
    // False when the candidate whose eclipse spans the catalogue's instants
    // `at` cannot be observable whatever its exact circumstances: lets a
    // costly sky pass over most candidates at the price of a cheap test.
    virtual bool mayPass(const Star&, const double (&at)[3], double minAlt, double maxSun) {
        (void)at, (void)minAlt, (void)maxSun;
        return true;
    }
    // Called once per candidate, with its observed instant, before the
    // altitudes at its eclipse's instants are asked.
    virtual void candidate(double jd) = 0;
    // Altitudes, degrees, at an instant of the candidate's eclipse (see
    // SunRecord for which altitude each astronomy gives).
    virtual double starAltitude(const Star& star, double jd) = 0;
    virtual double sunAltitude(double jd) = 0;
};

// The sky at a minimum and at the ends of the span observed around it.
// Altitudes as in SunRecord; the Sun and Moon at the minimum's instant.
struct Circumstances {
    double starAlt[3] = {0, 0, 0};  // the star's altitude at start, minimum and end, degrees
    double sunAlt = 0;              // degrees
    double moonAlt = 0;             // degrees
    double moonIllumination = 0;    // illuminated fraction of the Moon's disc, 0..1
    double moonDistance = 0;        // angle between the Moon and the star, degrees
};

class Astronomy {
public:
    virtual ~Astronomy() = default;

    // The mode's name, as the exports record it: "standard" or "precise".
    virtual std::string_view name() const = 0;
    // The site everything is computed for.
    virtual const Observatory& site() const = 0;

    // The night's Sun and Moon records.
    virtual SunRecord sun(const NightWindow& night) const = 0;
    virtual MoonRecord moon(const NightWindow& night) const = 0;

    // Finds the night's minima of `stars` strictly inside `inside`; the
    // finder reads stars and night while it lives.
    virtual std::unique_ptr<MinimaFinder> minimaFinder(StarList stars, const NightWindow& night,
                                                       OpenSpan inside) const = 0;

    // Computes a run of stars' nights (one chart page) for the night.
    virtual StarNightsOf starNights(const NightWindow& night) const = 0;

    // The Sun's altitude at an instant (JD, UT), degrees.
    virtual double sunAltitude(double jd) const = 0;

    // A sky for one core's searches, one star after another.
    virtual std::unique_ptr<SearchSky> searchSky() const = 0;

    // The sky at the star's minimum at jd, observed over [start, end] (JDs, UT).
    virtual Circumstances circumstances(const Star& star, double jd, double start, double end) const = 0;
};

// The night's minima of every star strictly between sunset and sunrise, as
// minimaOfAllStars gives them.
NightMinima nightMinima(const Astronomy& astronomy, StarList stars, const NightWindow& night,
                        const NightBounds& bounds);

}  // namespace kelvarix
