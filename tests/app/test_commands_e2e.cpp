// The real program's commands: one report each, no menu, no prompts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/dialogue.h"
#include "tests/support/run_program.h"

namespace kelvarix::testing {
namespace {

// Periods of 10 days put one minimum of each star into the night of 1 June
// 2020 at lat 49, lon 20 (sunset 18 h 30 m, sunrise 2 h 46 m UT).
const std::string kCatalogue =
    "#EA\n"
    "RZ Cas      2.8124   69.634  59002.4    10  0.1 first entry\n"
    "δ Lib      15.01619  -8.5189 59002.35   10  0.12\n"
    "V1143 Cygni 19.9     54.9    59002.55   10\n"
    "Low Star    19.9    -60.0    59002.45   10  0.1 never above 20 deg.\n"
    "Day Star    19.9     54.9    59002.3    10  0.1 in the evening twilight\n";

class Commands : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("conf.dat", kDefaultConf);
        dir.write("katalog.dat", kCatalogue);
    }
    // The framed block the menu shows, cut from its output.
    static std::string framedBlock(const std::string& out) {
        const std::string frame = kStars + "\n";
        std::size_t first = out.find(frame);
        std::size_t last = out.find(frame, first + frame.size());
        if (first == std::string::npos || last == std::string::npos) return "";
        return out.substr(first, last + frame.size() + 1 - first);
    }
    TempDir dir;
};

TEST_F(Commands, EachTextIsTheMenusReport) {
    RunResult info = runKelvarix(dir, "", {"info", "1.6.2020"});
    RunResult menuInfo = runKelvarix(dir, onDate("4", "1.6.2020") + "\n5\n");
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_EQ(info.out, framedBlock(menuInfo.out).substr(0, info.out.size()));
    EXPECT_NE(info.out.find("* Length of night"), std::string::npos);

    RunResult night = runKelvarix(dir, "", {"night", "2020-06-01", "--sort", "time", "--min-alt", "0"});
    RunResult menuNight = runKelvarix(dir, onDate("2", "1.6.2020") + "0\nt\ns\n\n5\n");
    ASSERT_EQ(night.status, 0) << night.err;
    EXPECT_EQ(night.out, framedBlock(menuNight.out));

    RunResult toFile = runKelvarix(dir, "", {"night", "1.6.2020", "-o", "list.txt"});
    runKelvarix(dir, onDate("2", "1.6.2020") + "\nc\nf\n5\n");
    EXPECT_EQ(toFile.out, "");
    EXPECT_EQ(dir.read("list.txt"), dir.read("output/obs_2020_06_01-02_catalog.lst"));

    RunResult search = runKelvarix(dir, "", {"search", "RZ Cas", "--from", "1.6.2020", "--count", "3"});
    RunResult menuSearch = runKelvarix(dir, onDate("3", "1.6.2020") + "RZ Cas\n\n\n\n3\ns\n\n5\n");
    ASSERT_EQ(search.status, 0) << search.err;
    EXPECT_EQ(search.out, framedBlock(menuSearch.out));
}

TEST_F(Commands, MaxSunDropsTheMinimaOfTheTwilight) {
    RunResult all = runKelvarix(dir, "", {"night", "1.6.2020", "--min-alt", "0"});
    RunResult dark = runKelvarix(dir, "", {"night", "1.6.2020", "--min-alt", "0", "--max-sun", "-12"});
    EXPECT_NE(all.out.find("Day Star"), std::string::npos) << all.out;
    EXPECT_EQ(dark.out.find("Day Star"), std::string::npos) << dark.out;
    EXPECT_NE(dark.out.find("RZ Cas"), std::string::npos) << dark.out;
}

// A long eclipse (0.3 of a 2-day period: 14.4 hours) with its minimum at
// 1 h 55 m UT every day never fits a night whole; its first half (from
// 18 h 43 m) does, and so does the minimum ± 30 min, but not its second
// half, which ends in the morning.
TEST_F(Commands, CoverChoosesWhatMustBeObservable) {
    dir.write("katalog.dat", "#EA\nLong Zor 18.0 60.0 59002.58 2.0 0.3\n");
    auto found = [&](const std::string& cover) {
        RunResult r = runKelvarix(dir, "", {"search", "Long Zor", "--from", "1.6.2020", "--days", "30", "--count", "1",
                                            "--max-sun", "0", "--cover", cover});
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out.find("Nothing found!") == std::string::npos;
    };
    EXPECT_FALSE(found("full"));
    EXPECT_TRUE(found("ingress"));
    EXPECT_FALSE(found("egress"));
    EXPECT_TRUE(found("minimum:0.5"));
    EXPECT_FALSE(found("minimum:2"));
}

TEST_F(Commands, BadInputAndBadUsage) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {{"night", "31.2.2020"}, 2, "does not exist"},
        {{"night"}, 2, "DATE"},
        {{"night", "today", "--sort", "size"}, 2, "--sort"},
        {{"night", "today", "--format", "xml"}, 2, "--format"},
        {{"search"}, 2, "--all"},
        {{"search", "RZ Cas", "--all"}, 2, "--all"},
        {{"search", "RZ Cas", "--cover", "half"}, 2, "--cover"},
        {{"search", "No Star"}, 1, "not found"},
        {{"chart", "1.6.2020", "--page", "9"}, 1, "pages 1 to 1"},
        {{"night", "1.6.2020", "-o", "missing/dir/deep/list.csv"}, 1, "missing/dir/deep"},
    };
    for (const Case& c : cases) {
        RunResult r = runKelvarix(dir, "", c.args);
        EXPECT_EQ(r.status, c.status) << c.args[0] << " " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
}

}  // namespace
}  // namespace kelvarix::testing
