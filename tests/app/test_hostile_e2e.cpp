// Hostile catalogues and interrupted writes, run for real: the program
// either works or ends with one clear line, writes nothing outside output/
// and never leaves a report half written.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/support/dialogue.h"
#include "tests/support/run_program.h"

namespace kelvarix::testing {
namespace {

namespace fs = std::filesystem;

// The catalogue is a std::string because some cases contain NUL bytes, which a C string could not
// carry.
struct HostileCase {
    const char* name;
    std::string catalogue;
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

// The reserve makes room once for the whole result, which matters for a million repetitions. A
// count of 0 gives an empty string.
std::string repeat(const std::string& s, std::size_t n) {
    std::string out;
    out.reserve(s.size() * n);
    for (std::size_t i = 0; i < n; ++i) out += s;
    return out;
}

// A valid line put beside the hostile ones, so that the program may still have a star to work on.
const std::string kGood = "RZ Cas 2.8124 69.634 58000.123 1.19525 0.1\n";

// The rows with NUL bytes give their lengths, 16 and 22, because construction from a plain literal
// would stop at the first NUL and lose the rest of the line. In the UTF-8 row, \xc3 opens a
// two-byte character that \x28 cannot complete.
const HostileCase kHostile[] = {
    {"MegabyteName", std::string(1 << 20, 'x') + " 1 2 3 4\n" + kGood},
    {"MegabyteRemark", "A 1 2 3 4 0.1 " + std::string(1 << 20, 'r') + "\n" + kGood},
    {"MegabyteOfDigits", "A 1 2 3 " + std::string(1 << 20, '7') + "\n"},
    {"MillionBlankLines", repeat("\n", 1000000) + kGood + repeat(" \t\r\n", 1000)},
    {"InvalidUtf8", kGood + "B\xc3\x28 1 2 3 4\n"},
    {"NulBytes", kGood + std::string("N\0L 1 2 3 4 0.1\n", 16)},
    {"NulInRemark", kGood + std::string("A 1 2 3 4 0.1 re\0mark\n", 22)},
    {"HugeAndTinyNumbers",
     "A 1e300 -1e300 1e300 1e300 1e300\nB 1e-300 1e-300 1e-300 1e-300 1e-300\n"
     "C 23.99 89.9999 -1e10 1e-9 0.5\nD 0 -90 58000 1e-12 1e6\nE 12 45 58000 1e15 0.1\n"},
    {"NegativeAndOddDurations", "A 1 2 58000 -1.5 -0.5x\n"},
    {"NegativePeriod", "A 5 60 58000 -1.5 0.1\n" + kGood},
    {"SlashesAndDots", "../../escape 1 60 58000 0.5 0.1\n..\\\\up 1 60 58000 0.5 0.1\n"
                       "/etc/passwd 1 60 58000 0.5 0.1\n.. 1 60 58000 0.5 0.1\n. 1 60 58000 0.5 0.1\n"},
    {"QuotesAndControls", "\"q\" 'x' 1 60 58000 0.5 0.1\n\x1b[31mred 1 60 58000 0.5 0.1\n\x01\x02 1 60 58000 0.5\n"},
    {"HeadingsOnly", repeat("#EA\n##\n#\n", 10000)},
};

class HostileCatalogueTest : public ::testing::TestWithParam<HostileCase> {};

// Nothing but conf.dat, katalog.dat and output/ at the top of the directory,
// and only plain files directly inside output/.
void expectNothingOutsideOutput(const TempDir& dir) {
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "conf.dat" || name == "katalog.dat" || name == "output") << name;
    }
    // Not every action writes a report, and a refused catalogue writes none, so a missing output
    // directory is no failure.
    if (!fs::exists(dir.file("output"))) return;
    for (const auto& entry : fs::directory_iterator(dir.file("output"))) {
        // The scan does not descend. A star name whose slash made a subdirectory is caught here as
        // an entry that is no plain file.
        EXPECT_TRUE(entry.is_regular_file()) << entry.path();
        EXPECT_EQ(entry.path().filename().string().rfind("obs_", 0), 0u) << entry.path();
    }
}

void expectWorkedOrSaidWhy(const RunResult& r) {
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.signal, 0);
    if (r.status == 0) {
        EXPECT_EQ(r.err, "");
    } else {
        EXPECT_EQ(r.status, 1);
        // A failed ASSERT leaves only this helper, so the caller goes on to its directory check
        // and the remaining actions.
        ASSERT_FALSE(r.err.empty());
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err.substr(0, 300);
        // The bound keeps a message from quoting a megabyte-long name or number in full.
        EXPECT_LT(r.err.size(), 2000u) << "the message should stay readable";
    }
}

TEST_P(HostileCatalogueTest, EveryActionIsSafe) {
    // The limits are opened wide so that as many minima as possible reach the output: altitude -90
    // for the list, and altitude -90 with the Sun up to 90 for the search. The search then covers
    // 3 days and asks for 2 observations. Each final "5" leaves the menu.
    const std::string actions[] = {
        onDate("2", "1.6.2020") + "-90\nt\nf\n5\n",            // night list to a file
        onDate("3", "1.6.2020") + "*\n-90\n90\n3\n2\n5\n",      // every star searched, one file each
        onDate("4", "1.6.2020") + "\n5\n",                     // night information
        onDate("1", "1.6.2020") + "5\n",                       // the chart, off-screen
    };
    for (const std::string& input : actions) {
        // A new directory for each action, so a file left by one cannot hide or cause a failure in
        // the next.
        TempDir dir;
        dir.write("conf.dat", kDefaultConf);
        dir.write("katalog.dat", GetParam().catalogue);
        RunResult r = runProgram(KELVARIX_BINARY, {}, dir.path(), input, 60,
                                 {{"QT_QPA_PLATFORM", "offscreen"}});
        // The trace covers only checks made later in this scope, so it has to come before them.
        SCOPED_TRACE(input.substr(0, 1));
        expectWorkedOrSaidWhy(r);
        std::error_code ignored;
        // The picture is removed first because the directory check would refuse its name. The
        // error_code form does not throw, and a file that could not be removed would still fail
        // that check.
        fs::remove(dir.file("kelvarix.png"), ignored);
        expectNothingOutsideOutput(dir);
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogues, HostileCatalogueTest, ::testing::ValuesIn(kHostile),
                         [](const ::testing::TestParamInfo<HostileCase>& info) {
                             return std::string(info.param.name);
                         });

// A big night list: many short-period stars, every minimum kept.
std::string bigCatalogue() {
    std::string text = "#EW\n";
    // Every value follows from i, so each run sees the same stars. For i = 100 the line is "V100
    // Big 4.5 20 58000.100 0.23 0.1". The periods run from 0.20 to 0.296 and the declinations from
    // -80 to 89.
    for (int i = 0; i < 60000; ++i)
        text += "V" + std::to_string(i) + " Big " + std::to_string(i % 24) + ".5 " +
                std::to_string(i % 170 - 80) + " 58000." + std::to_string(i % 1000) + " 0.2" +
                std::to_string(i % 97) + " 0.1\n";
    return text;
}

TEST(InterruptedWrite, LeavesTheOldReportOrTheNewOneWhole) {
    TempDir dir;
    dir.write("conf.dat", kDefaultConf);
    dir.write("katalog.dat", bigCatalogue());
    const std::string input = onDate("2", "1.6.2020") + "-90\nt\nf\n5\n";
    const std::string report = "output/obs_2020_06_01-02_time.lst";

    // An undisturbed run supplies the reference text. Comparing with it later requires that the
    // same input give the same bytes each time.
    RunResult full = runKelvarix(dir, input);
    ASSERT_EQ(full.status, 0) << full.err;
    const std::string fresh = dir.read(report);
    // A small report might be written too quickly for a kill to land during the work.
    ASSERT_GT(fresh.size(), 1000000u);

    const std::string old = "an older report\n";
    int oldSeen = 0, newSeen = 0;
    for (int attempt = 0; attempt < 12; ++attempt) {
        // Puts the old text back, so a new report from an earlier attempt cannot be counted again.
        dir.write(report, old);
        // Kill the program at staggered moments around the write.
        int pipeIn[2];
        ASSERT_EQ(pipe(pipeIn), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        // The child becomes the program, with the pipe as its input and its output discarded. It
        // leaves by _exit on failure, so that stdio buffers copied from the parent are not flushed
        // a second time.
        if (pid == 0) {
            dup2(pipeIn[0], 0);
            close(pipeIn[0]);
            close(pipeIn[1]);
            int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            dup2(devnull, 2);
            if (chdir(dir.path().c_str()) != 0) _exit(127);
            execl(KELVARIX_BINARY, KELVARIX_BINARY, static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeIn[0]);
        // The few bytes fit into the pipe's buffer, so this does not wait for the child to read.
        ASSERT_EQ(write(pipeIn[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
        // The delays grow from 20 ms to 185 ms in steps of 15.
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + attempt * 15));
        // SIGKILL cannot be caught, so the program gets no chance to tidy up. If it has already
        // ended, its process number stays reserved until waitpid below, and the signal hits no
        // other process.
        kill(pid, SIGKILL);
        close(pipeIn[1]);
        int status = 0;
        // Waiting also ensures that the program is gone before the report is read.
        waitpid(pid, &status, 0);

        std::string now = dir.read(report);
        EXPECT_TRUE(now == old || now == fresh) << "attempt " << attempt << ": " << now.size() << " bytes";
        if (now == old) ++oldSeen;
        if (now == fresh) ++newSeen;
    }
    // Leftover temporary files are harmless, but the report itself is whole.
    RecordProperty("old_kept", oldSeen);
    // The counts are recorded and not checked, because how many kills come before the new report
    // is in place depends on the machine's speed.
    RecordProperty("new_written", newSeen);
}

}  // namespace
}  // namespace kelvarix::testing
