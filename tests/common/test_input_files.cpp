/*
 * Checks how a file is handed out in windows that end at line ends, and how much of a text
 * consists of lines known to be whole. windowsOf reads a file to its end through FileWindows, and
 * the result is compared with what was written to a temporary directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "common/error.h"
#include "common/input_files.h"
#include "common/text.h"
#include "tests/support/run_program.h"

namespace kelvarix {
namespace {

std::vector<std::string> windowsOf(const std::string& path, std::size_t bytes) {
    FileWindows file(path, bytes);
    std::vector<std::string> windows;
    // An empty window means the end of the file. Each one is copied at once, so nothing here
    // relies on a span after the next call.
    for (std::span<char> window; !(window = file.next()).empty();) windows.emplace_back(window.data(), window.size());
    return windows;
}

// Every window ends behind a line end (never between a CR and its LF) or at
// the file's end, a line longer than the window comes whole, and the windows
// together are the file.
TEST(FileWindows, CutTheFileBetweenLinesOnly) {
    testing::TempDir dir;
    const std::string text = "ab\r\ncd\r\n" + std::string(50, 'x') + "\n\re\rf\r\n\ng";
    dir.write("k.dat", text);
    const std::string path = dir.path() + "/k.dat";
    // Counted from the start, 3 bytes would part the first line's CR from its LF, and 7 the
    // second's. The run of 50 x outgrows the small windows, and 2^20 takes the file at once.
    for (std::size_t bytes : {std::size_t{1}, std::size_t{3}, std::size_t{4}, std::size_t{7}, std::size_t{64},
                              text.size(), std::size_t{1} << 20}) {
        const std::vector<std::string> windows = windowsOf(path, bytes);
        std::string joined;
        for (std::size_t i = 0; i < windows.size(); ++i) {
            const std::string& w = windows[i];
            joined += w;
            if (i + 1 < windows.size()) {
                EXPECT_TRUE(w.back() == '\n' || w.back() == '\r') << bytes << ": " << w;
                EXPECT_FALSE(w.back() == '\r' && windows[i + 1].front() == '\n') << bytes;
            }
        }
        EXPECT_EQ(joined, text) << bytes;
    }
    dir.write("empty.dat", "");
    EXPECT_TRUE(windowsOf(dir.path() + "/empty.dat", 8).empty());
}

TEST(FileWindows, AFileThatShrinksWhileReadIsAnError) {
    testing::TempDir dir;
    dir.write("k.dat", std::string(1000, 'a') + "\n" + std::string(1000, 'b') + "\n");
    const std::string path = dir.path() + "/k.dat";
    FileWindows file(path, 100);
    EXPECT_EQ(file.size(), 2002u);
    // The file shrinks after its size was taken, so the first next() must already fail.
    std::filesystem::resize_file(path, 10);
    try {
        file.next();
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "cannot read \"" + path + "\": it became shorter while it was read");
    }
}

TEST(Text, WholeLinesLengthEndsBehindALineEndKnownWhole) {
    // A CR at the very end does not count, as its LF may still follow: "a\r" gives 0. In "a\r\r"
    // the second CR proves the first line ended, hence 2.
    const std::pair<const char*, std::size_t> cases[] = {
        {"", 0},        {"abc", 0},     {"a\nb", 2},  {"a\r\nb", 3}, {"a\r", 0},
        {"a\n\r", 2},   {"a\r\r", 2},   {"\r\n", 2},  {"a\rb", 2},   {"a\nb\n", 4},
    };
    for (auto [text, length] : cases) EXPECT_EQ(wholeLinesLength(text), length) << '"' << text << '"';
}

}  // namespace
}  // namespace kelvarix
