#pragma once
// The chart's arithmetic, free of any drawing: the hour axis, the hour ticks,
// the twilight limits, the Moon's phase outlines, the paging rules and the
// page's texts. Everything here is a pure function.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "astro/calendar.h"
#include "catalogue/star.h"

namespace kelvarix {

// Hours on the chart's time axis: UT hours of the evening's date, running on
// past 24 after midnight. jd_night0 is 0 h UT at the end of that date.
double chartHour(double jd, double jd_night0);
std::vector<double> chartHours(std::span<const double> jd, double jd_night0);

struct HourTick {
    double at;          // position on the time axis
    std::string label;  // the hour modulo 24
};

// One tick per whole hour from floor(first) + 1 up to floor(last).
std::vector<HourTick> hourTicks(double first, double last);

// "UT (d.m.y - d.m.y)" for the evening's and the morning's dates.
std::string timeAxisLabel(const DateTime& evening, const DateTime& morning);

// Indices of the first and the last altitude at or below the threshold, or
// nothing when the Sun never gets that low.
std::optional<std::pair<std::size_t, std::size_t>> twilightSpan(std::span<const double> sunAlt,
                                                                double threshold);

struct ChartPoint {
    double x;
    double y;
};

// The Moon's phase as two filled outlines, already placed on the chart:
// centred one hour left of the right edge `lastHour`, at altitude 80,
// 10 degrees of altitude across. The disc is drawn first, then the cover.
struct MoonPhaseOutlines {
    std::vector<ChartPoint> disc;   // 63 points round the whole disc
    std::vector<ChartPoint> cover;  // 202 points between terminator and right limb
    bool waxing;  // faza <= 0.5: disc unlit, cover lit; otherwise disc lit, cover unlit
};
MoonPhaseOutlines moonPhaseOutlines(double faza, double lastHour);

// The drawing's horizontal scale: hours per degree of altitude.
inline constexpr double kChartAspect = 0.12;

// The catalogue shown six stars at a time: indices start .. stop-1, of which
// only those below the number of stars exist.
struct Page {
    long start = 0;
    long stop = 6;
    bool operator==(const Page&) const = default;
};
inline constexpr long kStarsPerPage = 6;

// The indices [first, last) of the page's stars that exist.
std::pair<std::size_t, std::size_t> pageRange(Page page, std::size_t starCount);

Page pageBack(Page page);
Page pageForward(Page page, std::size_t starCount);

// The distinct types of a page's stars in order of first appearance.
std::vector<std::string> pageTypes(std::span<const Star> pageStars);

// "Stars type: " and the types joined by " + ".
std::string pageTitle(const std::vector<std::string>& types);

// The star's console line: name, type and info separated by single blanks.
std::string starLine(const Star& star);

}  // namespace kelvarix
