#pragma once
// The night computed with the precise astronomy (precise/): minima at
// the instant their light reaches the Earth, apparent refracted altitudes,
// the Sun's and the Moon's real places, events and phases. The records are
// those of the standard computation, so every report prints them alike.
#include <span>
#include <vector>

#include "precise/site.h"
#include "precise/star_sky.h"
#include "night/astronomy.h"
#include "night/night_records.h"
#include "night/night_window.h"
#include "astro/observatory.h"
#include "catalogue/catalogue.h"
#include "night/star_night.h"

namespace kelvarix {


// The Sun record: apparent place at local midnight, refracted topocentric
// altitude on the 1-minute grid, the sunset before and the sunrise after
// local midnight (Sun's centre at −0.833°), as clock hours after jd_night0
// and as the night's bounds themselves.
SunRecord computePreciseSun(const NightWindow& night, const Observatory& obs);

// The Moon record: apparent place at local midnight, refracted topocentric
// altitude on the 10-minute grid, rising and setting of the upper limb
// within half a day of local midnight, and the true phases: the last new
// Moon at or before jd_night0, the next one, the full Moon between them,
// the age at jd_night0 and its fraction of this lunation.
MoonRecord computePreciseMoon(const NightWindow& night, const Observatory& obs);

// What every star shares in one night.
struct PreciseNightSky {
    precise::PreciseSky sky;
    double jd_night = 0;      // local midnight, JD (UT)
    std::vector<double> grid;  // the 10-minute grid, JD (UT)
};
PreciseNightSky makePreciseNightSky(const NightWindow& night, const Observatory& obs);

// The star's minima (UT of the light's arrival at the Earth, within half a
// day of local midnight), their altitudes and eclipse tracks, and its
// altitude track. Throws Error as computeStarNight.
StarNight computePreciseStarNight(const Star& star, const PreciseNightSky& sky);

// As MinimaBetween, precise.
class PreciseMinimaBetween : public MinimaFinder {
public:
    PreciseMinimaBetween(StarList stars, const NightWindow& night, const Observatory& obs, double after,
                         double before);
    NightMinimum* find(std::size_t i, NightMinimum* out) const override;
    // As find, keeping the minima whose altitudes reach high.minAlt().
    NightMinimum* findHighEnough(std::size_t i, const AltitudeAtLeast& high, NightMinimum* out) const override;

private:
    StarList stars_;
    PreciseNightSky sky_;
    OpenSpan inside_;
};

}  // namespace kelvarix
