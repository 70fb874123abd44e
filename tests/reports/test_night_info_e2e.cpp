// Menu entry 4 of the real program: the night information block.
#include <gtest/gtest.h>

#include "tests/support/dialogue.h"
#include "tests/support/run_program.h"

namespace kelvarix::testing {
namespace {

const std::string kWorkedBlock =
    "**********************************************\n"
    "* Lat. =  +49.000 deg. =  +49 d  0.00 m      *\n"
    "* Lon. =  +20.000 deg. =  +20 d  0.00 m      *\n"
    "*                                            *\n"
    "*            Midnigth time (0 UT)            *\n"
    "* Night  1. 6.2020 -  2. 6.2020              *\n"
    "* JD = 2459002.5                             *\n"
    "* Greenwich Sidereal time = 16 h 43.70 m     *\n"
    "* Local Sidereal time = 18 h  3.70 m         *\n"
    "*                                            *\n"
    "*                    Sun                     *\n"
    "* Rise =  2 h 45.74 m                        *\n"
    "* Set  = 18 h 29.86 m                        *\n"
    "* Length of night =  8 h 15.87 m             *\n"
    "*                                            *\n"
    "*                    Moon                    *\n"
    "* Rise = 13 h 29.08 m                        *\n"
    "* Set  =  1 h  1.37 m                        *\n"
    "* Age  = 10.69 days                          *\n"
    "*                                            *\n"
    "* Last New Moon = 22. 5.2020                 *\n"
    "* Next New Moon = 20. 6.2020                 *\n"
    "* Full Moon     =  6. 6.2020                 *\n"
    "**********************************************\n"
    "\n";

class NightInfoRun : public ::testing::Test {
protected:
    void SetUp() override { dir.write("katalog.dat", "#EA\nRZ Cas 2.8124 69.634 58000.123 1.19525 0.1\n"); }
    TempDir dir;
};

TEST_F(NightInfoRun, WorkedNightByteForByteThenThePause) {
    dir.write("conf.dat", kDefaultConf);
    RunResult r = runKelvarix(dir, onDate("4", "1.6.2020") + "\n5\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, dateDialogue() + kWorkedBlock + kPause + kMenu);
}

TEST_F(NightInfoRun, SunThatNeverSetsPrintsNan) {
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
    RunResult r = runKelvarix(dir, onDate("4", "1.6.2020"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find(kWorkedBlock + kPause), std::string::npos);
    EXPECT_NE(r.err.find("Press any key..."), std::string::npos) << r.err;
}

}  // namespace
}  // namespace kelvarix::testing
