#pragma once
// The astronomy the star search asks of each candidate minimum: when its
// light reaches the Earth, and how high the star and the Sun stand at the
// eclipse's instants. The standard sky follows the planner's closed
// formulas; the precise sky the precise astronomy (night/precise_night.h).
#include <functional>
#include <limits>
#include <optional>
#include <unordered_map>

#include "astro/equatorial.h"
#include "precise/site.h"
#include "precise/star_sky.h"
#include "astro/observatory.h"
#include "catalogue/star.h"

namespace kelvarix {

class SearchSky {
public:
    virtual ~SearchSky() = default;
    // Called as a star's search begins; until the next call, every star
    // passed is that one star. The sky drops what would make this search's
    // figures depend on the searches it served before (the precise sky's
    // frame of the day, the star's light times and place), so that one sky
    // serves star after star and each finds what it finds searched alone.
    // Exact values kept for reuse stay.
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
    // Altitudes, degrees, at an instant of the candidate's eclipse.
    virtual double starAltitude(const Star& star, double jd) = 0;
    virtual double sunAltitude(double jd) = 0;
};

// The Sun's position (degrees) at a JD.
using SunPosition = std::function<Equatorial(double jd)>;

// Geometric altitudes; the Sun's position of the candidate's minimum serves
// its whole eclipse; the catalogue's times are UT.
class StandardSearchSky : public SearchSky {
public:
    StandardSearchSky(const Observatory& obs, SunPosition sunAt);
    double observed(const Star&, double t) override { return t; }
    void candidate(double jd) override;
    double starAltitude(const Star& star, double jd) override;
    double sunAltitude(double jd) override;

private:
    Observatory obs_;
    SunPosition sunAt_;
    Equatorial sun_{0, 0};
};

// Apparent refracted altitudes, the Sun's place at each instant, minima
// moved from the catalogue's time system to the UT of the light's arrival.
class PreciseSearchSky : public SearchSky {
public:
    explicit PreciseSearchSky(const Observatory& obs);
    void beginSearch() override;
    bool mayPass(const Star& star, const double (&at)[3], double minAlt, double maxSun) override;
    double observed(const Star& star, double t) override;
    void candidate(double) override {}
    double starAltitude(const Star& star, double jd) override;
    double sunAltitude(double jd) override;

private:
    Observatory obs_;
    Observatory site_;
    // The light time of the star being searched at the ends of the hour
    // holding the last minimum, and the Sun's altitude at the ends of 5-minute
    // spans: a short-period star has thousands of minima a day, and each
    // exact value costs tens of microseconds.
    bool shiftKnown_ = false;
    double shiftHour_ = std::numeric_limits<double>::quiet_NaN();
    double shiftAt_[2] = {0, 0};
    std::unordered_map<long long, double> sunAltitudes_;
    // The frame of the day being searched, and the star's place in it;
    // renewed when the search moves more than half a day away.
    std::optional<precise::PreciseSky> sky_;
    bool placeKnown_ = false;
    precise::StarPlace place_{};
};

}  // namespace kelvarix
