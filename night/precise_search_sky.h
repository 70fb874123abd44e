#pragma once
// The star search's sky in the precise astronomy.
#include <limits>
#include <optional>
#include <unordered_map>

#include "astro/observatory.h"
#include "catalogue/star.h"
#include "night/astronomy.h"
#include "precise/star_sky.h"

namespace kelvarix {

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
