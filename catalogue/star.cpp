/*
 * Computes one star's altitudes and minima straight from a site, without a shared NightSky.
 */
#include "catalogue/star.h"

#include "astro/horizon.h"
#include "catalogue/minima.h"

namespace kelvarix {

std::vector<double> Star::AltAz(std::span<const double> jd, const Observatory& obs, bool save) {
    std::vector<double> result = EQ2Alt(jd, ra, de, obs.lon, obs.lat);
    if (!save) return result;
    // The array moves into alt, so a saving caller gets an empty vector back.
    alt = std::move(result);
    return {};
}

void Star::Minima(double jd, const Observatory& obs) {
    predictMinima(*this, jd, siteTerms(obs.lon, obs.lat), true);
}

}  // namespace kelvarix
