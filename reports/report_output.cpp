#include "reports/report_output.h"

#include <vector>

#include "common/files.h"
#include "common/parallel.h"

namespace kelvarix {

std::string framedReport(const std::string& report) {
    return kFrameLine + "\n" + report + "\n" + kFrameLine + "\n\n";
}

void showReport(Console& console, const std::string& report) {
    console.print(framedReport(report));
    console.pause();
}

void showReport(Console& console, const ReportPieces& render) {
    console.print(kFrameLine + "\n");
    render([&](std::string_view piece) { console.print(piece); });
    console.print("\n" + kFrameLine + "\n\n");
    console.pause();
}

void saveReport(Console& console, const std::string& path, const ReportPieces& render) {
    AtomicFile file(kReportDirectory, path);
    render([&](std::string_view piece) { file.append(piece); });
    file.commit();
    console.line("Output saved to file \"" + path + "\"");
    console.line();
}

void saveReport(Console& console, const std::string& path, const RangedReport& report) {
    constexpr std::size_t kItemsPerRange = 4096;
    constexpr std::size_t kRangesPerBlock = 64;
    AtomicFile file(kReportDirectory, path);
    // One buffer per range of a block, used again for the next block.
    std::vector<std::string> texts(kRangesPerBlock);
    for (std::size_t block = 0; block < report.count; block += kItemsPerRange * kRangesPerBlock) {
        const std::size_t ranges =
            std::min(kRangesPerBlock, (report.count - block + kItemsPerRange - 1) / kItemsPerRange);
        auto itemsOf = [&](std::size_t r) {
            const std::size_t first = block + r * kItemsPerRange;
            return std::pair{first, std::min(report.count, first + kItemsPerRange)};
        };
        forEachInOrder(ranges, 1, [&](std::size_t first, std::size_t last) {
            for (std::size_t r = first; r < last; ++r) {
                texts[r].clear();
                auto [from, to] = itemsOf(r);
                report.append(from, to, texts[r]);
            }
        });
        // One writer: the file system lets one thread at a time write to a
        // file, and the others would only wait for it.
        for (std::size_t r = 0; r < ranges; ++r) file.append(texts[r]);
    }
    file.commit();
    console.line("Output saved to file \"" + path + "\"");
    console.line();
}

void showReport(Console& console, Spool& report) {
    showReport(console, [&](const auto& sink) { report.forEachPiece(sink); });
}

void saveReport(Console& console, const std::string& path, Spool& report) {
    saveReport(console, path, [&](const auto& sink) { report.forEachPiece(sink); });
}

void saveReport(Console& console, const std::string& path, const std::string& report) {
    writeFileAtomically(kReportDirectory, path, report);
    console.line("Output saved to file \"" + path + "\"");
    console.line();
}

}  // namespace kelvarix
