#pragma once
// How the night list and the star search hand over a finished report: framed
// on the screen with a pause, or written whole to a file under output/.
#include <string>

#include <functional>
#include <string_view>

#include "common/console.h"
#include "common/files.h"

namespace kelvarix {

inline constexpr const char* kReportDirectory = "output";

// The line of 46 asterisks above and below a report on the screen and the
// night information block, without its line end.
inline const std::string kFrameLine(46, '*');
// What stands before and after a report framed on the screen.
inline const std::string kFrameOpening = kFrameLine + "\n";
inline const std::string kFrameClosing = "\n" + kFrameLine + "\n\n";

// kFrameLine, the report and a line end, kFrameLine again, an empty line,
// then the pause.
void showReport(Console& console, const std::string& report);

// Writes the report unchanged to `path` (inside output/, created when
// missing) in one piece, then prints the confirmation line and an empty
// line. Throws Error when the file cannot be written.
void saveReport(Console& console, const std::string& path, const std::string& report);

// The lines saveReport prints once the file is written.
void tellSaved(Console& console, const std::string& path);

// The same for a report made in pieces: render(sink) hands the report's
// text to sink, piece by piece, in order.
using ReportPieces = std::function<void(const std::function<void(std::string_view)>& sink)>;
void showReport(Console& console, const ReportPieces& render);
void saveReport(Console& console, const std::string& path, const ReportPieces& render);

// The same for a report of `count` items (lines, say) whose text is made in
// ranges on all cores: append(first, last, out) appends the text of items
// [first, last) to out. Each range's text is made once and written while
// later ranges are made: a big report is never held whole.
struct RangedReport {
    std::size_t count = 0;
    std::function<void(std::size_t first, std::size_t last, std::string& out)> append;
    // About how many bytes an item's text takes: room for a range of them is
    // made at once rather than by growing the text again and again.
    std::size_t itemBytes = 0;
};
void saveReport(Console& console, const std::string& path, const RangedReport& report);
// The same report's text handed to sink in order, made as for saveReport.
void renderRanged(const RangedReport& report, const std::function<void(std::string_view)>& sink);

// The same for a report spooled to a temporary file, read in pieces.
void showReport(Console& console, Spool& report);
void saveReport(Console& console, const std::string& path, Spool& report);

// The framed screen text of showReport, without the pause.
std::string framedReport(const std::string& report);

}  // namespace kelvarix
