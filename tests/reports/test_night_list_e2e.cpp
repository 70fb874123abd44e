// Menu entry 2 of the real program: the night list on a small catalogue,
// for the night of 1 to 2 June 2020 at lat 49, lon 20 (sunset bound JD
// 2459002.2707, sunrise bound 2459002.6151).
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/dialogue.h"
#include "tests/support/run_program.h"

namespace kelvarix::testing {
namespace {

// Periods of 10 days put one minimum of each star into the night, at the
// epoch's time (or half a period after it).
const std::string kCatalogue =
    "## night list fixture\n"
    "#EA\n"
    "RZ Cas      2.8124   69.634  59002.4    10  0.1 first entry\n"
    "δ Lib      15.01619  -8.5189 58997.35   10  0.12\n"
    "V1143 Cygni 19.9     54.9    59002.55   10\n"
    "AB Out      19.9     54.9    59002.25   10  0.1 before sunset\n"
    "RZ Cas      2.8124   69.634  59002.4    10  0.2 listed twice\n"
    "Low Star    19.9    -60.0    59002.45   10  0.1 never above 20 deg.\n"
    "CD Late     19.9     54.9    59002.62   10  0.1 after sunrise\n"
    "AB And      0.2      36.6    59002.6    10\n";

const std::string kRzCas = "RZ Cas           2459002.40000       21 h 36.00 m       P\n";
const std::string kDeltaLib = "δ Lib            2459002.35000       20 h 24.00 m       S\n";
const std::string kCygni = "V1143 Cygni       2459002.55000        1 h 12.00 m       P\n";
const std::string kAbAnd = "AB And           2459002.60000        2 h 24.00 m       P\n";
const std::string kLowStar = "Low Star         2459002.45000       22 h 48.00 m       P\n";

const std::string kPrompts =
    "Minimal altitude (20 deg.) Sort output by catalog (c) / name (n) / time (t) "
    "Output device: file (f) / screen (s) ";

class NightListRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("conf.dat", kDefaultConf);
        dir.write("katalog.dat", kCatalogue);
    }
    // Menu 2 for 1.6.2020 with the three answers, then 5.
    RunResult run(const std::string& minAlt, const std::string& order, const std::string& device,
                  const std::string& date = "1.6.2020") {
        std::string input = onDate("2", date) + minAlt + "\n" + order + "\n" + device + "\n";
        if (device != "f") input += "\n";  // the pause
        return runKelvarix(dir, input + "5\n");
    }
    TempDir dir;
};

TEST_F(NightListRun, CatalogueOrderOnTheScreen) {
    RunResult r = run("", "c", "s");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, dateDialogue() + kPrompts + kStars + "\n" + kRzCas + kDeltaLib + kCygni + kRzCas +
                         kAbAnd + "\n" + kStars + "\n\n" + kPause + kMenu);
    EXPECT_FALSE(dir.exists("output"));
}

TEST_F(NightListRun, SortOrdersAndFileNames) {
    struct Case {
        std::string order, path, report;
    };
    const Case cases[] = {
        {"n", "output/obs_2020_06_01-02_name.lst", kAbAnd + kRzCas + kRzCas + kCygni + kDeltaLib},
        {"t", "output/obs_2020_06_01-02_time.lst", kDeltaLib + kRzCas + kRzCas + kCygni + kAbAnd},
        {"", "output/obs_2020_06_01-02_catalog.lst", kRzCas + kDeltaLib + kCygni + kRzCas + kAbAnd},
        {" t", "output/obs_2020_06_01-02_catalog.lst", kRzCas + kDeltaLib + kCygni + kRzCas + kAbAnd},
        {"T", "output/obs_2020_06_01-02_catalog.lst", kRzCas + kDeltaLib + kCygni + kRzCas + kAbAnd},
        {"n ", "output/obs_2020_06_01-02_catalog.lst", kRzCas + kDeltaLib + kCygni + kRzCas + kAbAnd},
    };
    for (const Case& c : cases) {
        RunResult r = run("20", c.order, "f");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, dateDialogue() + kPrompts + "Output saved to file \"" + c.path + "\"\n\n" + kMenu)
            << '"' << c.order << '"';
        EXPECT_EQ(dir.read(c.path), c.report) << '"' << c.order << '"';
    }
}

TEST_F(NightListRun, MinimalAltitudeIsTypedWithBlanksAround) {
    RunResult r = run(" -90 ", "t", "s");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(kStars + "\n" + kDeltaLib + kRzCas + kRzCas + kLowStar + kCygni + kAbAnd + "\n" +
                         kStars + "\n\n" + kPause),
              std::string::npos)
        << r.out;
}

TEST_F(NightListRun, EmptyReportOnTheScreenAndAsAnEmptyFile) {
    RunResult screen = run("95", "", "s");
    EXPECT_EQ(screen.status, 0) << screen.err;
    EXPECT_EQ(screen.out, dateDialogue() + kPrompts + kStars + "\n\n" + kStars + "\n\n" + kPause + kMenu);

    // The earlier file of the same night and order is replaced.
    ASSERT_EQ(run("", "t", "f").status, 0);
    ASSERT_FALSE(dir.read("output/obs_2020_06_01-02_time.lst").empty());
    RunResult file = run("95", "t", "f");
    EXPECT_EQ(file.status, 0) << file.err;
    EXPECT_TRUE(dir.exists("output/obs_2020_06_01-02_time.lst"));
    EXPECT_EQ(dir.read("output/obs_2020_06_01-02_time.lst"), "");
    // Nothing but the report is left in output/.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.file("output"))) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

TEST_F(NightListRun, NightAcrossTheYearsEnd) {
    RunResult r = run("", "c", "f", "31.12.2019");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Output saved to file \"output/obs_2019_12_31-01_catalog.lst\"\n\n"),
              std::string::npos);
    EXPECT_TRUE(dir.exists("output/obs_2019_12_31-01_catalog.lst"));
}

// West of Greenwich the night's sunset falls after 0 h UT: the list holds
// the minima of the dark hours, none of the afternoon before.
TEST(NightListAtEveryLongitude, TucsonListsOnlyTheDarkHours) {
    TempDir dir;
    dir.write("conf.dat", "32.2\n-110.9\n700\n12\n0\n");
    dir.write("katalog.dat", "#EW\nShort Zor 10.0 20.0 59002.0 0.1\n");
    RunResult r = runKelvarix(dir, onDate("2", "1.6.2020") + "-90\nt\ns\n\n4\nn\ny\n1.6.2020\n\n5\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // Sunset 2 h 22.63 m UT, sunrise 12 h 23.15 m UT: the minima every
    // 0.05 day in between.
    std::vector<double> hours;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        double jd, h, m;
        if (std::sscanf(line.c_str(), "Short Zor %lf %lf h %lf m", &jd, &h, &m) == 3) hours.push_back(h + m / 60);
    }
    ASSERT_EQ(hours.size(), 9u) << r.out;
    EXPECT_NEAR(hours.front(), 2.4, 1e-9);
    EXPECT_NEAR(hours.back(), 12.0, 1e-9);
    EXPECT_NE(r.out.find("* Length of night = 10 h  0.52 m             *\n"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace kelvarix::testing
