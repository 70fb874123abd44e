/*
 * Measures the angle between two directions with the spherical law of cosines.
 */
#include "astro/equatorial.h"

#include <algorithm>
#include <cmath>

#include "common/numeric.h"

namespace kelvarix {

double angularSeparation(double ra1, double de1, double ra2, double de2) {
    const double c = std::sin(rad(de1)) * std::sin(rad(de2)) +
                     std::cos(rad(de1)) * std::cos(rad(de2)) * std::cos(rad(ra1 - ra2));
    // Rounding can push c past 1 for equal directions, where acos gives NaN.
    return deg(std::acos(std::clamp(c, -1.0, 1.0)));
}

}  // namespace kelvarix
