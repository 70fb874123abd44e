#pragma once
// The night information block: the site, the night's dates and sidereal
// time, the Sun's and the Moon's rise and set, the Moon's age and phases.
#include <string>

#include "astro/calendar.h"
#include "night/night_records.h"
#include "night/night_window.h"
#include "astro/observatory.h"
#include "common/console.h"

namespace kelvarix {

// Everything the block shows, already taken from the night's records.
// Times are hours after 0 h UT of jd_night0, NaN when the body does not rise
// or set.
struct NightInfo {
    double lat = 0, lon = 0;      // degrees
    DateTime first, second;       // dates of jd0 and jd0 + 1
    double jd_night0 = 0;
    double sid0 = 0;              // local sidereal time at jd_night0, degrees, unreduced
    double sunRise = 0, sunSet = 0;
    double nightLength = 0;       // hours from sunset to sunrise, NaN with them
    double moonRise = 0, moonSet = 0;
    double moonAge = 0;           // days
    DateTime lastNew, nextNew, full;
};

NightInfo collectNightInfo(const Observatory& obs, const NightWindow& night, const SunRecord& sun,
                           const MoonRecord& moon);

// The 24 lines of the block and the empty line after it.
std::string nightInfoBlock(const NightInfo& info);

// Prints the block and the empty line; no pause.
void printNightInfo(Console& console, const Observatory& obs, const NightWindow& night,
                    const SunRecord& sun, const MoonRecord& moon);

}  // namespace kelvarix
