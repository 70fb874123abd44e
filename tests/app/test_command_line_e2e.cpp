// The real program's command line: help, version, options, usage errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/dialogue.h"
#include "tests/support/run_program.h"

namespace kelvarix::testing {
namespace {

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("conf.dat", kDefaultConf);
        dir.write("katalog.dat", "#EA\nRZ Cas 2.8124 69.634 58000.123 1.19525 0.1\n");
    }
    TempDir dir;
};

TEST_F(CommandLine, HelpAndVersionAnswerWithoutTheMenu) {
    RunResult help = runKelvarix(dir, "", {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    for (const char* word : {"Usage: kelvarix", "--config", "--precise", "--epochs", "--version"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    RunResult version = runKelvarix(dir, "", {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("kelvarix ", 0), 0u) << version.out;
}

TEST_F(CommandLine, BadUsageIsOneLineAndStatusTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"}, {"--epochs=tdb"}, {"--config"}, {"-x", "katalog.dat"},
    };
    for (const auto& args : cases) {
        RunResult r = runKelvarix(dir, "5\n", args);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_EQ(r.out, "") << args[0];
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_NE(r.err.find("--help"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(args[0].substr(0, args[0].find('='))), std::string::npos) << r.err;
    }
}

TEST_F(CommandLine, ConfigFileCatalogueAndTheEndOfOptions) {
    dir.write("site.conf", "10\n20\n0\n12\n0\n");
    RunResult r = runKelvarix(dir, onDate("4", "1.6.2020") + "\n5\n", {"--config", "site.conf"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("* Lat. =  +10.000 deg."), std::string::npos);

    RunResult missing = runKelvarix(dir, "5\n", {"--config", "nowhere.conf"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("nowhere.conf"), std::string::npos) << missing.err;

    // After "--" a name that looks like an option is the catalogue; what
    // follows the catalogue is ignored, as always.
    dir.write("--odd.dat", "A 1 2 59000 1\n");
    RunResult odd = runKelvarix(dir, "5\n", {"--", "--odd.dat", "ignored"});
    EXPECT_EQ(odd.status, 0) << odd.err;
}

// The precise mode keeps every text and format and changes the numbers: the
// true full Moon of 5 June 2020 (19:12 UT), where the mean one falls on the
// 6th; the apparent sunset (18:36 UT) later than the geometric one.
TEST_F(CommandLine, PreciseModeKeepsTheBlockAndMendsItsNumbers) {
    RunResult standard = runKelvarix(dir, onDate("4", "1.6.2020") + "\n5\n");
    RunResult precise = runKelvarix(dir, onDate("4", "1.6.2020") + "\n5\n", {"--precise"});
    ASSERT_EQ(precise.status, 0) << precise.err;
    EXPECT_NE(standard.out.find("* Full Moon     =  6. 6.2020"), std::string::npos);
    EXPECT_NE(precise.out.find("* Full Moon     =  5. 6.2020"), std::string::npos) << precise.out;
    EXPECT_NE(precise.out.find("* Set  = 18 h 36."), std::string::npos) << precise.out;
    EXPECT_EQ(standard.out.size(), precise.out.size());
}

}  // namespace
}  // namespace kelvarix::testing
