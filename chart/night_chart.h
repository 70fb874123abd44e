#pragma once
// Menu entry 1: the night chart window.
#include <span>

#include "night/night_records.h"
#include "night/night_window.h"
#include "catalogue/catalogue.h"
#include "night/star_night.h"
#include "common/console.h"

namespace kelvarix {

// Before this call the planner has computed the Sun and Moon records and
// printed the night information block. Prints the chart help and the first
// page's star lines, shows the window "KELVARA" until the user closes it;
// each page's star lines are printed as the window turns to it.
//   stars: the catalogue, in catalogue order.
//   night, sun, moon: the night's grids and records (see ChartWindow).
//   dark: the dark colour scheme instead of the light one.
//   nightsOf: computes a page's star nights when the chart turns to that
//     page, and only then.
// When no display can be opened, says so in one line, draws the first page
// off-screen, saves "kelvarix.png" in the working directory, says where, and
// returns. Throws Error when a page's star nights cannot be computed (an
// eclipse too long to sample); a window on the screen is closed first.
void showNightChart(Console& console, StarList stars, const NightWindow& night,
                    const SunRecord& sun, const MoonRecord& moon, bool dark, StarNightsOf nightsOf);

// Draws page `page` (1 for the first six stars) off-screen, without a window,
// and saves it as a PNG image at `png`; prints the page's star lines and the
// line naming the file. Throws Error when the page does not exist, its star
// nights cannot be computed or the file cannot be written.
void saveNightChart(Console& console, StarList stars, const NightWindow& night,
                    const SunRecord& sun, const MoonRecord& moon, bool dark, StarNightsOf nightsOf,
                    long page, const std::string& png);

// The help printed before the first page.
void printChartHelp(Console& console);

}  // namespace kelvarix
