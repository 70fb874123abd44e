/*
 * Applies the exponential barometric formula, so sites below sea level exceed 1013.25 hPa.
 */
#include "precise/site.h"

#include <cmath>

namespace kelvarix::precise {

double standardPressureHpa(double elevationM) {
    return kSeaLevelPressureHpa * std::exp(-elevationM / kPressureScaleHeightM);
}

}  // namespace kelvarix::precise
