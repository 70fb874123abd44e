#pragma once
// Prediction of a star's minima from its linear light elements.
#include "astro/horizon.h"
#include "catalogue/star.h"

namespace kelvarix {

// The star's minima within half a day of jd into min, with the star's
// altitude at each; with tracks also each eclipse's track into part,
// otherwise part is emptied. Throws Error when the period is 0 or an eclipse
// track would be unreasonably long.
void predictMinima(Star& star, double jd, const SiteTerms& site, bool tracks);

}  // namespace kelvarix
