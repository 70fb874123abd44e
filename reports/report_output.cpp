#include "reports/report_output.h"

#include <algorithm>
#include <future>
#include <system_error>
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
    tellSaved(console, path);
}

namespace {

constexpr std::size_t kItemsPerRange = 4096;
constexpr std::size_t kRangesPerBlock = 16;
constexpr std::size_t kItemsPerBlock = kItemsPerRange * kRangesPerBlock;

// The texts of the block of items from `first`, a range's in each string of
// `block` (whose memory is used again); returns how many ranges it holds.
std::size_t makeBlock(const RangedReport& report, std::size_t first, std::vector<std::string>& block) {
    const std::size_t ranges = std::min(kRangesPerBlock, (report.count - first + kItemsPerRange - 1) / kItemsPerRange);
    block.resize(std::max(block.size(), ranges));
    forEachInOrder(ranges, 1, [&](std::size_t firstRange, std::size_t lastRange) {
        for (std::size_t r = firstRange; r < lastRange; ++r) {
            const std::size_t from = first + r * kItemsPerRange;
            block[r].clear();
            block[r].reserve(kItemsPerRange * report.itemBytes);
            report.append(from, std::min(report.count, from + kItemsPerRange), block[r]);
        }
    });
    return ranges;
}

}  // namespace

void renderRanged(const RangedReport& report, const std::function<void(std::string_view)>& sink) {
    std::vector<std::string> block;
    for (std::size_t first = 0; first < report.count; first += kItemsPerBlock) {
        const std::size_t ranges = makeBlock(report, first, block);
        for (std::size_t r = 0; r < ranges; ++r) sink(block[r]);
    }
}

void saveReport(Console& console, const std::string& path, const RangedReport& report) {
    AtomicFile file(kReportDirectory, path);
    // Two blocks: one is written while the next is made, and each block's
    // memory is used again for the block after the next.
    std::vector<std::string> blocks[2];
    auto write = [&file](const std::vector<std::string>& block, std::size_t ranges) {
        for (std::size_t r = 0; r < ranges; ++r) file.append(block[r]);
    };
    std::future<void> writing;  // the block before, on a thread of its own
    for (std::size_t first = 0, b = 0; first < report.count; first += kItemsPerBlock, ++b) {
        std::vector<std::string>& block = blocks[b % 2];
        const std::size_t ranges = makeBlock(report, first, block);
        if (writing.valid()) writing.get();  // a write error ends the report here
        try {
            writing = std::async(std::launch::async, write, std::cref(block), ranges);
        } catch (const std::system_error&) {
            write(block, ranges);  // no thread to be had: written in turn
        }
    }
    if (writing.valid()) writing.get();
    file.commit();
    tellSaved(console, path);
}

void showReport(Console& console, Spool& report) {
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
