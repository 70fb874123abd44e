#pragma once
// Turns the moment that selects a night into the night's midnights, time
// grids and sidereal time.
#include <vector>

namespace kelvarix {

// The night every action works on, as fixed by the date dialogue.
struct NightWindow {
    double jd0 = 0;        // the instant that selected the night (JD, UT)
    double jd_night0 = 0;  // 0 h UT in the middle of the night, a whole number + 0.5
    double jd_night = 0;   // local mean midnight, JD
    std::vector<double> jd;      // 10-minute grid over the night, JD
    std::vector<double> jd_sun;  // 1-minute grid over the night, JD
    double sid0 = 0;       // local mean sidereal time at jd_night0, degrees, unreduced
};

inline constexpr double kStarStep = 0.006944444444444444;   // 10 minutes, days
inline constexpr double kSunStep = 0.0006944444444444445;   // 1 minute, days

// start, start + step, ... with ceil((end - start) / step) points, counted in
// doubles; empty when end <= start.
std::vector<double> timeGrid(double start, double end, double step);

// The night selected by jd0 at a site of longitude lon (degrees east) for a
// night window of nightHours around local mean midnight.
NightWindow makeNightWindow(double jd0, double lon, double nightHours);

}  // namespace kelvarix
