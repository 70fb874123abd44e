/*
 * Delivers a finished report either to the screen, between two frame lines and followed by a
 * pause, or to a file, followed by a confirmation. Reports held whole, handed over in pieces, made
 * in ranges or spooled are all accepted; the spooled forms pass through the piecewise ones. In the
 * file routes the confirmation comes last, so an exception while making or writing the text leaves
 * it unprinted.
 */
#include "reports/report_output.h"

#include "common/files.h"
#include "common/parallel.h"

namespace kelvarix {

std::string framedReport(const std::string& report) {
    return kFrameOpening + report + kFrameClosing;
}

void showReport(Console& console, const std::string& report) {
    console.print(framedReport(report));
    console.pause();
}

void showReport(Console& console, const ReportPieces& render) {
    console.print(kFrameOpening);
    render([&](std::string_view piece) { console.print(piece); });
    console.print(kFrameClosing);
    console.pause();
}

void saveReport(Console& console, const std::string& path, const ReportPieces& render) {
    // The file is opened before rendering starts, and commit is reached only once render has
    // returned, so an exception from render skips it.
    AtomicFile file(kReportDirectory, path);
    render([&](std::string_view piece) { file.append(piece); });
    file.commit();
    tellSaved(console, path);
}

namespace {

// Lines per range: enough that handing a range over costs nothing, few
// enough that the ranges in flight (two per core) stay in the caches.
constexpr std::size_t kItemsPerRange = 1024;

}  // namespace

void renderRanged(const RangedReport& report, const std::function<void(std::string_view)>& sink) {
    // The third argument is the expected size of one range's text: at 64 bytes an item, 1024 items
    // make 65536 bytes.
    makeInOrder(report.count, kItemsPerRange, kItemsPerRange * report.itemBytes, report.append, sink);
}

void saveReport(Console& console, const std::string& path, const RangedReport& report) {
    AtomicFile file(kReportDirectory, path);
    // Each range is written while later ones are made.
    renderRanged(report, [&file](std::string_view text) { file.append(text); });
    file.commit();
    tellSaved(console, path);
}

void showReport(Console& console, Spool& report) {
    // The lambda converts to ReportPieces, so this call picks the piecewise overload and does not
    // recurse.
    showReport(console, [&](const auto& sink) { report.forEachPiece(sink); });
}

void saveReport(Console& console, const std::string& path, Spool& report) {
    saveReport(console, path, [&](const auto& sink) { report.forEachPiece(sink); });
}

void saveReport(Console& console, const std::string& path, const std::string& report) {
    writeFileAtomically(kReportDirectory, path, report);
    tellSaved(console, path);
}

void tellSaved(Console& console, const std::string& path) {
    console.line("Output saved to file \"" + path + "\"");
    console.line();
}

}  // namespace kelvarix
