#pragma once
// Menu entry 1: the night chart window.
#include <cstddef>
#include <functional>
#include <vector>

#include "catalogue/ephemeris.h"
#include "catalogue/night_window.h"
#include "catalogue/star.h"
#include "common/console.h"

namespace kelvarix {

// Before this call the planner has computed the Sun and Moon records and
// printed the night information block. Prints the chart help and the first
// page's star lines, shows the window "KELVARA" until the user closes it.
// preparePage(first, last) fills alt/min/part of stars[first..last) (the
// planner computes star results lazily, per page); it is called before a page
// is drawn. When no display can be opened, says so in one line, draws the
// first page off-screen, saves "kelvarix.png" in the working directory, says
// where, and returns.
void showNightChart(Console& console, std::vector<Star>& stars, const NightWindow& night,
                    const SunRecord& sun, const MoonRecord& moon, bool dark,
                    const std::function<void(std::size_t first, std::size_t last)>& preparePage);

// The help printed before the first page.
void printChartHelp(Console& console);

}  // namespace kelvarix
