// Menu entry 4 of the real program: the night information block.
#include <gtest/gtest.h>

#include "tests/support/dialogue.h"
#include "tests/support/run_program.h"
#include "tests/support/worked_night.h"

namespace kelvarix::testing {
namespace {

// Each test gets a fresh fixture, and so its own directory with a small catalogue. conf.dat is
// left to the tests, as the site differs between them.
class NightInfoRun : public ::testing::Test {
protected:
    void SetUp() override { dir.write("katalog.dat", "#EA\nRZ Cas 2.8124 69.634 58000.123 1.19525 0.1\n"); }
    TempDir dir;
};

TEST_F(NightInfoRun, WorkedNightByteForByteThenThePause) {
    dir.write("conf.dat", kDefaultConf);
    // After the date dialogue, the empty line ends the pause and 5 leaves the menu, which is why
    // the expected output closes with the menu shown once more.
    RunResult r = runKelvarix(dir, onDate("4", "1.6.2020") + "\n5\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, dateDialogue() + kWorkedNightBlock + kPause + kMenu);
}

TEST_F(NightInfoRun, SunThatNeverSetsPrintsNan) {
    // At latitude 70 the Sun stays above the horizon on 1 June, so it has neither rise nor set.
    dir.write("conf.dat", "70\n20\n0\n12\n0\n");
    RunResult r = runKelvarix(dir, onDate("4", "1.6.2020") + "\n5\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("*                    Sun                     *\n"
                         "* Rise = nan h   nan m                        *\n"
                         "* Set  = nan h   nan m                        *\n"
                         "* Length of night = nan h   nan m             *\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("-nan"), std::string::npos);
}

TEST_F(NightInfoRun, EndOfInputAtThePauseEndsWithStatusOne) {
    dir.write("conf.dat", kDefaultConf);
    // With no input left for the pause, the block must still reach the output before the program
    // fails, and the error must name the prompt.
    RunResult r = runKelvarix(dir, onDate("4", "1.6.2020"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find(kWorkedNightBlock + kPause), std::string::npos);
    EXPECT_NE(r.err.find("Press any key..."), std::string::npos) << r.err;
}

}  // namespace
}  // namespace kelvarix::testing
