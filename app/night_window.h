#pragma once
// Turns the moment that selects a night into the night's midnights, time
// grids and sidereal time.
#include <vector>

#include "catalogue/night.h"

namespace kelvarix {

inline constexpr double kStarStep = 0.006944444444444444;   // 10 minutes, days
inline constexpr double kSunStep = 0.0006944444444444445;   // 1 minute, days

// start, start + step, ... with ceil((end - start) / step) points, counted in
// doubles; empty when end <= start.
std::vector<double> timeGrid(double start, double end, double step);

// The night selected by jd0 at a site of longitude lon (degrees east) for a
// night window of nightHours around local mean midnight.
NightWindow makeNightWindow(double jd0, double lon, double nightHours);

}  // namespace kelvarix
