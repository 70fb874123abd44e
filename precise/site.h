#pragma once
// The standard atmosphere assumed above an observing site.
//
// Conventions of the precise astronomy: angles in degrees, instants as Julian Dates
// in a double. "UT" is UTC with UT1 - UTC taken as 0 (no Earth orientation
// data is needed or used); polar motion is taken as 0.

#include "astro/observatory.h"

namespace kelvarix::precise {

// Sites are Observatory values (astro/observatory.h).
using kelvarix::Observatory;

// The atmosphere used for refraction at every site: pressure from the
// elevation (barometric formula, scale height 8434.5 m, 1013.25 hPa at sea
// level), 10 degrees C, relative humidity 0, effective wavelength 0.55 um
// (visual). ERFA's refraction model (eraRefco) is built from these.
inline constexpr double kSeaLevelPressureHpa = 1013.25;
inline constexpr double kPressureScaleHeightM = 8434.5;
inline constexpr double kAirTemperatureC = 10.0;
inline constexpr double kRelativeHumidity = 0.0;
inline constexpr double kWavelengthUm = 0.55;

// Standard pressure at a height.
// Given: elevationM  height above sea level, metres (any value).
// Returned: pressure, hPa: 1013.25 * exp(-elevationM / 8434.5).
double standardPressureHpa(double elevationM);

}  // namespace kelvarix::precise
