#pragma once
// The Sun and Moon records of a night, and the whole night's computation. A
// field the last computation did not fill is absent (an empty optional),
// never left over from before.
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "catalogue/night.h"
#include "catalogue/night_sky.h"
#include "catalogue/observatory.h"
#include "catalogue/star.h"

namespace kelvarix {

struct SunRecord {
    double ra = 0;  // degrees, -180..180
    double de = 0;
    std::optional<std::vector<double>> alt;  // on the 1-minute grid
    std::optional<double> rise;              // hours after jd_night0
    std::optional<double> set;
};

struct MoonRecord {
    double ra_sun = 0, de_sun = 0;
    double ra = 0, de = 0;
    std::vector<double> alt;  // on the 10-minute grid
    double rise = 0, set = 0; // hours after jd_night0
    double new_ = 0;          // JD of the last mean new Moon at or before jd_night0 ("new")
    double new1 = 0;          // the next mean new Moon
    double full = 0;          // mean full Moon of the current lunation
    double vek = 0;           // age in days at jd_night0
    double faza = 0;          // vek as a fraction of the lunation
};

// Sun record at `instant`; with full false only ra and de.
SunRecord computeSun(double instant, bool full, const NightWindow& night, const Observatory& obs);

MoonRecord computeMoon(const NightWindow& night, const Observatory& obs);

// The requested parts of every star's night, in catalogue order (see
// computeStarNight). Pass a sub-span for one chart page. Throws Error at the
// first star with period 0 when minima are requested.
void calculateStars(std::span<Star> stars, const NightWindow& night, const Observatory& obs,
                    StarParts what);

// One of the night's minima as Star::Minima gives it, with the index of its
// star in the catalogue.
struct NightMinimum {
    std::size_t star;
    double jd;
    double alt;
    double kind;  // 0 primary, 1 secondary
};

// The night's minima of every star (those Star::Minima gives for jd_night)
// whose time lies strictly between the JDs `after` and `before`, star by star
// in catalogue order, each star's in its order. The stars are left as they
// are: a night list over a big catalogue needs neither the other minima nor
// an array per star. Throws Error at the first star with period 0, like
// calculateStars, whatever the bounds.
std::vector<NightMinimum> minimaBetween(std::span<const Star> stars, const NightWindow& night,
                                        const Observatory& obs, double after, double before);

struct NightRecords {
    SunRecord sun;
    MoonRecord moon;
};

// The whole night: the stars' parts (none leaves every star untouched), then
// the Sun record at jd_night in full and the Moon record.
NightRecords calculateNight(std::span<Star> stars, const NightWindow& night, const Observatory& obs,
                            StarParts what);

}  // namespace kelvarix
