/*
 * Checks how a finished report is framed on the screen or saved to a file, and how the numbers
 * typed at prompts are read. Each Console works on string streams: the input stream holds the
 * typed lines and the output stream collects prompts and messages for comparison. The file test
 * moves into a temporary working directory first, because report paths are relative.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "common/error.h"
#include "reports/report_output.h"
#include "reports/report_prompts.h"
#include "tests/support/run_program.h"

namespace kelvarix {
namespace {

const std::string kStars(46, '*');

TEST(FramedReport, FramesTheReportWithAnEmptyLineAfter) {
    struct Case {
        std::string report, screen;
    };
    // One newline follows the report whether or not it already ends in one. A report of whole
    // lines therefore shows a blank line before the closing stars, and the empty report shows just
    // that blank line.
    const Case cases[] = {
        {"", kStars + "\n\n" + kStars + "\n\n"},
        {"Nothing found!", kStars + "\nNothing found!\n" + kStars + "\n\n"},
        {"a\nb\n", kStars + "\na\nb\n\n" + kStars + "\n\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(framedReport(c.report), c.screen);
}

TEST(ShowReport, EndsWithThePause) {
    std::istringstream in("anything\n");
    std::ostringstream out;
    Console console(in, out);
    showReport(console, "x\n");
    EXPECT_EQ(out.str(), framedReport("x\n") + "Press any key...");
    // The pause takes the whole typed line, newline included, so nothing is left over to answer a
    // later prompt.
    EXPECT_TRUE(in.peek() == EOF);
}

// Items over many ranges, of several lengths: the file holds each item's
// text once, in order, as a plain loop would write it.
TEST(SaveRangedReport, WritesEveryItemOnceInOrderAcrossRanges) {
    testing::TempDir dir;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    auto item = [](std::size_t i) { return std::to_string(i) + std::string(i % 7, '.') + "\n"; };
    // Each count saves to the same path, so a save has to replace the earlier file: appending
    // would leave the single line of count 1 ahead of the 4097 lines.
    for (std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{4097}, std::size_t{600000}}) {
        std::istringstream in;
        std::ostringstream out;
        Console console(in, out);
        const std::string path = std::string(kReportDirectory) + "/list.lst";
        // The range is half-open, and the callback appends to text rather than assigning it.
        saveReport(console, path, RangedReport{count, [&](std::size_t first, std::size_t last, std::string& text) {
                                                   for (std::size_t i = first; i < last; ++i) text += item(i);
                                               }});
        std::string expected;
        for (std::size_t i = 0; i < count; ++i) expected += item(i);
        EXPECT_EQ(dir.read(path), expected) << count;
        EXPECT_EQ(out.str(), "Output saved to file \"" + path + "\"\n\n");
    }
    // Restored while dir still exists, so the process does not stay in a directory that is about
    // to go.
    std::filesystem::current_path(previous);
}

TEST(AskNumber, EmptyTakesTheDefaultOtherAnswersMustBeNumbers) {
    struct Case {
        std::string answer;
        double value;
    };
    const Case good[] = {{"", 20}, {" 12.5 ", 12.5}, {"-1e1", -10}, {"+0", 0}};
    for (const Case& c : good) {
        std::istringstream in(c.answer + "\n");
        std::ostringstream out;
        Console console(in, out);
        EXPECT_EQ(askNumber(console, "Minimal altitude (20 deg.) ", 20), c.value) << c.answer;
        EXPECT_EQ(out.str(), "Minimal altitude (20 deg.) ");
    }
    // Three blanks are not an empty answer: they are refused instead of taking the default.
    for (std::string bad : {"   ", "abc", "nan", "1,5", "20 deg"}) {
        std::istringstream in(bad + "\n");
        std::ostringstream out;
        Console console(in, out);
        try {
            askNumber(console, "Minimal altitude (20 deg.) ", 20);
            ADD_FAILURE() << bad;
        } catch (const Error& e) {
            // The answer is quoted with its blanks, the prompt without its trailing one.
            EXPECT_EQ(std::string(e.what()), "the answer \"" + bad +
                                                 "\" to the prompt \"Minimal altitude (20 deg.)\" "
                                                 "is not a number");
        }
    }
}

TEST(AskWhole, FractionsAndBlanksAreRefused) {
    {
        std::istringstream in("\n 7 \n");
        std::ostringstream out;
        Console console(in, out);
        EXPECT_EQ(askWhole(console, "Number of observations (20) ", 20), 20);
        EXPECT_EQ(askWhole(console, "Number of observations (20) ", 20), 7);
    }
    // 2e1 equals 20 but is refused here, although askNumber takes the exponent form.
    for (std::string bad : {"20.5", " ", "2e1"}) {
        std::istringstream in(bad + "\n");
        std::ostringstream out;
        Console console(in, out);
        EXPECT_THROW(askWhole(console, "Number of observations (20) ", 20), Error) << bad;
    }
}

TEST(AskNumber, EndOfInputIsAnError) {
    // A stream without any line is not an empty answer, so the default does not apply.
    std::istringstream in;
    std::ostringstream out;
    Console console(in, out);
    EXPECT_THROW(askNumber(console, "Maximal Sun altitude (-10 deg.) ", -10), Error);
}

}  // namespace
}  // namespace kelvarix
