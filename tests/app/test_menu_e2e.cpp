// The real program with scripted input: menu, date dialogue and start-up.
#include <gtest/gtest.h>

#include "tests/support/dialogue.h"
#include "tests/support/run_program.h"

namespace kelvarix::testing {
namespace {

const std::string kCatalogue =
    "## demonstration\n"
    "#EA\n"
    "RZ Cas 2.8124 69.634 58000.123 1.19525 0.1 bright\n";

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

TEST(StartUp, ArgumentWinsOverTheSixthLine) {
    TempDir dir;
    dir.write("conf.dat", std::string(kDefaultConf) + "   \n");
    dir.write("mine.dat", kCatalogue);
    RunResult r = runKelvarix(dir, "5\n", {"mine.dat"});
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(StartUp, SixthLineNamesTheCatalogue) {
    TempDir dir;
    dir.write("conf.dat", std::string(kDefaultConf) + "mine.dat the rest is ignored\n");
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
