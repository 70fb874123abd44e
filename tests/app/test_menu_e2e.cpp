// The real program with scripted input: menu, date dialogue and start-up.
#include <gtest/gtest.h>

#include <ctime>

#include "tests/support/run_program.h"

namespace kelvarix::testing {
namespace {

const std::string kMenu =
    "KELVARA - observing planner for eclipsing binaries\n"
    "**********************\n"
    "1. Plot observable minima\n"
    "2. List of observable minima for given night\n"
    "3. List of observable minima of given star\n"
    "4. Print informations\n"
    "5. end\n"
    "\n"
    "Action: \n";

const std::string kCatalogue =
    "## demonstration\n"
    "#EA\n"
    "RZ Cas 2.8124 69.634 58000.123 1.19525 0.1 bright\n";

std::string todayPrompt() {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return "Today (" + std::to_string(t.tm_mday) + "." + std::to_string(t.tm_mon + 1) + "." +
           std::to_string(t.tm_year + 1900) + ") [y/n] ";
}

const std::string kAnotherDay = "Set another day (yesterday - s, tomorrow - t) [y/n/s/t] ";

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("conf.dat", kDefaultConf);
        dir.write("katalog.dat", kCatalogue);
    }
    TempDir dir;
};

TEST_F(MenuTest, FiveEndsWithStatusZeroAndNothingMore) {
    RunResult r = runKelvarix(dir, "5\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kMenu);
    EXPECT_EQ(r.err, "");
}

TEST_F(MenuTest, OtherAnswersShowTheMenuAgainWithoutAMessage) {
    RunResult r = runKelvarix(dir, "6\nx\n\n 5 \n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kMenu + kMenu + kMenu + kMenu);
}

TEST_F(MenuTest, SecondDatePromptWithoutYstOrTGoesBackToTheMenu) {
    // Blanks only and a capital Y are not "y" at the first prompt.
    for (const char* first : {"n", "Y", "   "}) {
        for (const char* second : {"n", "", "x", "Y"}) {
            RunResult r = runKelvarix(dir, std::string(" 2 \n") + first + "\n" + second + "\n5\n");
            EXPECT_EQ(r.status, 0) << first << "/" << second;
            EXPECT_EQ(r.out, kMenu + todayPrompt() + kAnotherDay + "\n" + kMenu);
        }
    }
}

TEST_F(MenuTest, ActionsFollowOneAnother) {
    RunResult r = runKelvarix(dir, "4\nn\ny\n1.6.2020\n\n4\nn\ns\n\n4\nn\nt\n\n4\n\n\n4\ny\n\n5\n");
    EXPECT_EQ(r.status, 0) << r.err;
    std::size_t menus = 0;
    for (std::size_t at = r.out.find(kMenu); at != std::string::npos; at = r.out.find(kMenu, at + 1)) ++menus;
    EXPECT_EQ(menus, 6u);
    EXPECT_NE(r.out.find("Add day (d.m.y) \n"), std::string::npos);
}

struct FailureCase {
    const char* name;
    const char* conf;       // nullptr: no conf.dat
    const char* catalogue;  // nullptr: no katalog.dat
    const char* input;
    const char* message;    // part of the one line on stderr
    std::vector<std::string> args{};
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailureTest, EndsWithOneLineOnStderrAndStatusOne) {
    const FailureCase& c = GetParam();
    TempDir dir;
    if (c.conf) dir.write("conf.dat", c.conf);
    if (c.catalogue) dir.write("katalog.dat", c.catalogue);
    RunResult r = runKelvarix(dir, c.input, c.args);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.signal, 0);
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
}

const std::string kConf = kDefaultConf;
const std::string kCat = kCatalogue;

INSTANTIATE_TEST_SUITE_P(
    StartUpAndDialogue, FailureTest,
    ::testing::Values(
        FailureCase{"NoConf", nullptr, kCat.c_str(), "5\n", "cannot open \"conf.dat\""},
        FailureCase{"ShortConf", "1\n2\n3\n4\n", kCat.c_str(), "5\n", "conf.dat: has 4 lines"},
        FailureCase{"BadNumber", "49\n20\n300\ntwelve\n0\n", kCat.c_str(), "5\n",
                    "conf.dat line 4: the night length \"twelve\" is not a number"},
        FailureCase{"BlankLineSix", "49\n20\n300\n12\n0\n \n", kCat.c_str(), "5\n", "conf.dat line 6"},
        FailureCase{"NoCatalogue", kConf.c_str(), nullptr, "5\n", "cannot open \"katalog.dat\""},
        FailureCase{"ArgumentCatalogueMissing", kConf.c_str(), kCat.c_str(), "5\n",
                    "cannot open \"other.dat\"", {"other.dat", "ignored.dat"}},
        FailureCase{"BadCatalogueLine", kConf.c_str(), "#EA\nGH Zor 3.0 10 58000.5\n", "5\n",
                    "katalog.dat line 2: has 4 fields"},
        FailureCase{"UndecodableCatalogue", kConf.c_str(), "A 1 2 3 4 \xfe\n", "5\n",
                    "katalog.dat line 1: cannot be decoded"},
        FailureCase{"EndAtMenu", kConf.c_str(), kCat.c_str(), "", "end of input at the prompt \"Action:\""},
        FailureCase{"EndAtToday", kConf.c_str(), kCat.c_str(), "1\n", "end of input at the prompt \"Today ("},
        FailureCase{"EndAtAnotherDay", kConf.c_str(), kCat.c_str(), "1\nn\n",
                    "end of input at the prompt \"Set another day"},
        FailureCase{"EndAtAddDay", kConf.c_str(), kCat.c_str(), "1\nn\ny\n",
                    "end of input at the prompt \"Add day (d.m.y)\""},
        FailureCase{"NoSuchDate", kConf.c_str(), kCat.c_str(), "2\nn\ny\n29.2.2019\n",
                    "the date \"29.2.2019\" does not exist"},
        FailureCase{"OneDot", kConf.c_str(), kCat.c_str(), "2\nn\ny\n5.3\n", "is not of the form d.m.y"},
        FailureCase{"MonthWithADot", kConf.c_str(), kCat.c_str(), "2\nn\ny\n1.2.3.2020\n",
                    "the month \"2.3\""}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(StartUp, ArgumentWinsOverTheSixthLine) {
    TempDir dir;
    dir.write("conf.dat", kConf + "   \n");
    dir.write("mine.dat", kCatalogue);
    RunResult r = runKelvarix(dir, "5\n", {"mine.dat"});
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(StartUp, SixthLineNamesTheCatalogue) {
    TempDir dir;
    dir.write("conf.dat", kConf + "mine.dat the rest is ignored\n");
    dir.write("mine.dat", "");
    RunResult r = runKelvarix(dir, "5\n");
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(StartUp, WorksWithCrLfConfAndAnEmptyCatalogue) {
    TempDir dir;
    dir.write("conf.dat", "49.0\r\n20.0\r\n300\r\n12\r\n0\r\n");
    dir.write("katalog.dat", "");
    RunResult r = runKelvarix(dir, "5\r\n");
    EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
}  // namespace kelvarix::testing
