#pragma once
// Prediction of a star's minima from its linear light elements.
#include <array>
#include <cstddef>

#include "astro/horizon.h"
#include "catalogue/star.h"

namespace kelvarix {

// A star's minima within half a day of an instant, primary and secondary, in
// ascending order of epoch: at most 21 (the candidates of a short period).
struct WindowMinima {
    static constexpr std::size_t kMost = 21;
    std::size_t count = 0;
    std::array<double, kMost> epoch{}, jd{}, alt{}, kind{};
};

// The minima that predictMinima stores, computed without storing them.
// Throws Error when the period is 0.
WindowMinima windowMinima(const Star& star, double jd, const SiteTerms& site);

// Only their epochs and times (JD), which cost no trigonometry; alt and kind
// are left unset. Throws Error when the period is 0.
WindowMinima minimaTimes(const Star& star, double jd);

// The star's minima within half a day of jd into min, with the star's
// altitude at each; with tracks also each eclipse's track into part,
// otherwise part is emptied. Throws Error when the period is 0 or an eclipse
// track would be unreasonably long.
void predictMinima(Star& star, double jd, const SiteTerms& site, bool tracks);

}  // namespace kelvarix
