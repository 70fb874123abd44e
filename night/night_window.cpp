#include "night/night_window.h"

#include <cmath>

#include "astro/calendar.h"
#include "common/error.h"
#include "common/numeric.h"

namespace kelvarix {

std::vector<double> timeGrid(double start, double end, double step) {
    double count = std::ceil((end - start) / step);
    if (!(count > 0)) return {};
    // Far from the present era the spacing of doubles can make the window
    // look longer than it is; refuse what could never fit in memory.
    if (count > 1e8) throw Error("the night window is too long to compute at this date and site");
    std::vector<double> grid(static_cast<std::size_t>(count));
    for (std::size_t k = 0; k < grid.size(); ++k) grid[k] = start + static_cast<double>(k) * step;
    return grid;
}

NightWindow makeNightWindow(double jd0, double lon, double nightHours) {
    NightWindow w;
    w.jd0 = jd0;
    w.jd_night0 = roundHalfEven(jd0) + 0.5;
    w.jd_night = w.jd_night0 - (lon / 15) / 24;
    double start = w.jd_night - (nightHours / 2) / 24;
    double end = w.jd_night + (nightHours / 2) / 24;
    w.jd = timeGrid(start, end, kStarStep);
    w.jd_sun = timeGrid(start, end, kSunStep);
    w.sid0 = sid_time(w.jd_night0) + lon;
    return w;
}

}  // namespace kelvarix
