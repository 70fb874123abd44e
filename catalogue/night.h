#pragma once
// The night every action works on, as fixed by the date dialogue.
#include <vector>

namespace kelvarix {

struct NightWindow {
    double jd0 = 0;        // the instant that selected the night (JD, UT)
    double jd_night0 = 0;  // 0 h UT in the middle of the night, a whole number + 0.5
    double jd_night = 0;   // local mean midnight
    std::vector<double> jd;      // 10-minute grid over the night
    std::vector<double> jd_sun;  // 1-minute grid over the night
    double sid0 = 0;       // local mean sidereal time at jd_night0, degrees, unreduced
};

}  // namespace kelvarix
