#pragma once
// The chart's arithmetic, free of any drawing: the hour axis, the hour ticks,
// the twilight limits, the Moon's phase outlines, the paging rules and the
// page's texts. Everything here is a pure function.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "astro/calendar.h"
#include "catalogue/catalogue.h"

namespace kelvarix {

// Hours on the chart's time axis: UT hours of the evening's date, running on
// past 24 after midnight. jd_night0 is 0 h UT at the end of that date.
double chartHour(double jd, double jd_night0);
std::vector<double> chartHours(std::span<const double> jd, double jd_night0);

struct HourTick {
    double at;          // position on the time axis
    std::string label;  // the hour modulo 24
};

// One tick per whole hour from floor(first) + 1 up to floor(last); none
// when that is more hours than a leap year holds.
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

// Catalogue text is the user's and may be of any length and hold any
// character. Qt lays out a text's whole length before drawing it, so a name
// of megabytes would take the drawing most of a minute; and a control
// character sent to the terminal could reprogram it. The chart therefore
// shows every byte of an escaped piece (textPieceAt in common/text.h: the
// C0 and C1 controls, DEL and bytes that are no UTF-8, as everywhere in the
// program) as \xNN, and the drawing shows at most a few dozen characters of
// a name and a line's worth of title.

// The most characters a legend entry (a star's name) and the title show.
inline constexpr std::size_t kLegendNameChars = 40;
inline constexpr std::size_t kTitleChars = 120;

// text with its control characters escaped; when that shows more than
// maxChars characters (maxChars >= 1; an escaped byte counts as its four),
// as many whole characters and escapes as fit in maxChars - 1 and "…"
// (U+2026).
// Reads text only up to the character behind the last one shown, so the
// time taken does not grow with text's length.
std::string shownText(std::string_view text, std::size_t maxChars);

// text with its control characters escaped and nothing cut.
std::string withoutControls(std::string_view text);

// The star's name as its legend entry shows it.
std::string legendName(const Star& star);

// The distinct types of a page's stars in order of first appearance.
std::vector<std::string> pageTypes(StarList pageStars);

// "Stars type: " and the types joined by " + ", shown as by shownText within
// kTitleChars characters.
std::string pageTitle(const std::vector<std::string>& types);

// The star's console line: name, type and info separated by single blanks,
// control characters escaped, however long.
std::string starLine(const Star& star);

}  // namespace kelvarix
