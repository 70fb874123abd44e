// The real program against endless input, lost screen output, leftover
// temporary files, control characters and names that would collide.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/dialogue.h"
#include "tests/support/run_program.h"

namespace kelvarix::testing {
namespace {

class Reliability : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("conf.dat", kDefaultConf);
        dir.write("katalog.dat", "#EA\nRZ Cas 2.8124 69.634 58000.123 1.19525 0.1\n");
    }
    // Runs kelvarix through the shell, for redirections the harness lacks.
    RunResult shell(const std::string& command) {
        return runProgram("/bin/sh", {"-c", command}, dir.path(), "", 60, {{"KELVARIX", KELVARIX_BINARY}});
    }
    static void expectOneLine(const RunResult& r, const std::string& message) {
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
    TempDir dir;
};

TEST_F(Reliability, AnEndlessAnswerIsRefusedWithoutFillingTheMemory) {
    RunResult r = runKelvarix(dir, std::string(20 << 20, 'a'));  // 20 MiB, no line end
    expectOneLine(r, "answer too long at the prompt \"Action:\"");
    EXPECT_LT(r.peakKiB, 200 * 1024);
    // At the limit itself an answer is still read.
    RunResult fits = runKelvarix(dir, std::string(64 * 1024, ' ') + "\n5\n");
    EXPECT_EQ(fits.status, 0) << fits.err;
}

TEST_F(Reliability, EndlessOrSpecialFilesAreRefused) {
    ASSERT_EQ(::mkfifo(dir.file("pipe.dat").c_str(), 0600), 0);
    expectOneLine(runKelvarix(dir, "5\n", {"pipe.dat"}), "cannot read \"pipe.dat\": it is not a regular file");
    expectOneLine(runKelvarix(dir, "5\n", {"/dev/zero"}), "cannot read \"/dev/zero\": it is not a regular file");
    expectOneLine(runKelvarix(dir, "5\n", {"--config", "/dev/zero"}), "\"/dev/zero\": it is not a regular file");
}

// The chart lives in a module beside the program: one that cannot be loaded
// is told in one line, and the other commands never load it.
TEST_F(Reliability, AChartModuleThatCannotBeLoadedIsTold) {
    std::filesystem::copy_file(KELVARIX_BINARY, dir.file("kelvarix"));
    std::filesystem::permissions(dir.file("kelvarix"), std::filesystem::perms::owner_all);
    dir.write("libkelvarix-chart.so", "not a shared object\n");
    expectOneLine(shell("./kelvarix katalog.dat chart 1.6.2020 --png x.png"), "kelvarix: cannot load the chart: ");
    EXPECT_FALSE(dir.exists("x.png"));
    EXPECT_EQ(shell("./kelvarix katalog.dat info 1.6.2020").status, 0);
}

TEST_F(Reliability, LostScreenOutputIsAFailure) {
    expectOneLine(shell("$KELVARIX info 1.6.2020 > /dev/full"), "cannot write to standard output");
    expectOneLine(shell("printf '4\\nn\\ny\\n1.6.2020\\n\\n5\\n' | $KELVARIX > /dev/full"),
                  "cannot write to standard output");
    expectOneLine(shell("$KELVARIX info 1.6.2020 >&-"), "cannot write to standard output");
}

TEST_F(Reliability, NoTemporaryFileIsLeftAndStaleOnesAreRemoved) {
    // A temporary of a run killed long ago (no such process) and one of
    // another run still going (this test's own parent, the shell's).
    std::filesystem::create_directories(dir.file("output"));
    dir.write("output/.kelvarix-2147483000-0-abcdef", "half a report");
    const std::string live = "output/.kelvarix-" + std::to_string(::getpid()) + "-0-abcdef";
    dir.write(live, "being written");
    RunResult r = runKelvarix(dir, onDate("2", "1.6.2020") + "\nc\nf\n5\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(dir.exists("output/.kelvarix-2147483000-0-abcdef"));
    EXPECT_TRUE(dir.exists(live));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.file("output")))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names.size(), 2u);  // the list and the live run's temporary
}

TEST_F(Reliability, ControlCharactersOfNamesNeverReachTheTerminalOrAFileName) {
    dir.write("katalog.dat", "#EA\nEvil\x1b]0;owned\x07 Zor 2.8124 69.634 59002.4 10 0.1\n");
    RunResult list = runKelvarix(dir, onDate("2", "1.6.2020") + "\nc\ns\n\n5\n");
    ASSERT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(list.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(list.out.find('\x07'), std::string::npos);
    EXPECT_NE(list.out.find("Evil\\x1b]0;owned\\x07 Zor"), std::string::npos) << list.out;

    RunResult search = runKelvarix(dir, onDate("3", "1.6.2020") + "*\n\n\n\n1\n5\n");
    ASSERT_EQ(search.status, 0) << search.err;
    EXPECT_TRUE(dir.exists("output/obs_Evil%1B]0;owned%07 Zor.lst")) << search.out;
    EXPECT_EQ(search.out.find('\x1b'), std::string::npos);
}

// U+009B (UTF-8 C2 9B) begins a terminal command as ESC [ does; a byte
// that is no UTF-8 may be one to a terminal set to another encoding.
TEST_F(Reliability, C1ControlsAndBytesNotUtf8NeverReachTheTerminal) {
    const std::string csi = "\xc2\x9b";
    dir.write("katalog.dat", "#EA\nEvil" + csi + "31m Zor 2.8124 69.634 59002.4 10 0.1\n");
    struct Case {
        std::string name, raw, shown;
    };
    const Case cases[] = {
        {"Nobody" + csi + "2J", csi, "\"Nobody\\xc2\\x9b2J\""},
        {"Nobody\xff", "\xff", "\"Nobody\\xff\""},
        {"Nobody\xe6\x98", "\xe6\x98", "\"Nobody\\xe6\\x98\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        RunResult missing = runKelvarix(dir, "", {"search", c.name, "--from", "1.6.2020"});
        expectOneLine(missing, "kelvarix: star " + c.shown + " not found in catalog");
        EXPECT_EQ(missing.err.find(c.raw), std::string::npos);

        RunResult usage = runKelvarix(dir, "", {"search", "RZ Cas", "--cover", c.name});
        EXPECT_EQ(usage.status, 2);
        EXPECT_NE(usage.err.find(c.shown.substr(1, c.shown.size() - 2)), std::string::npos) << usage.err;
        EXPECT_EQ(usage.err.find(c.raw), std::string::npos);
    }

    RunResult list = runKelvarix(dir, onDate("2", "1.6.2020") + "\nc\ns\n\n5\n");
    ASSERT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(list.out.find(csi), std::string::npos);
    EXPECT_NE(list.out.find("Evil\\xc2\\x9b31m Zor"), std::string::npos) << list.out;
}

TEST_F(Reliability, NamesThatOnceSharedAFileKeepTheirOwn) {
    dir.write("katalog.dat",
              "#EA\n"
              "A/B 2.8124 69.634 58000.123 1.19525 0.1\n"
              "A_B 2.8124 69.634 58000.123 2.5 0.1\n"
              "A%2FB 2.8124 69.634 58000.123 3.1 0.1\n");
    RunResult r = runKelvarix(dir, onDate("3", "1.6.2020") + "*\n\n\n\n2\n5\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string a = dir.read("output/obs_A%2FB.lst");
    const std::string b = dir.read("output/obs_A_B.lst");
    const std::string c = dir.read("output/obs_A%252FB.lst");
    EXPECT_NE(a, b);
    EXPECT_NE(a, c);
    EXPECT_NE(b, c);
}

}  // namespace
}  // namespace kelvarix::testing
