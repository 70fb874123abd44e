// Menu entry 3 of the real program: the star observation search from
// 1 January 2020 (12 h UT) at lat 49, lon 20.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "common/text.h"
#include "tests/support/dialogue.h"
#include "tests/support/run_program.h"

namespace kelvarix::testing {
namespace {

// The last number of a row is the length of the eclipse as a fraction of the period: for AB/CD\EF,
// 0.25 of 1.0 day gives the six hours from 21:00 to 03:00 that its report shows. The second RZ Cas
// row differs only in that number and its remark, so a search that used it would show other start
// and end times.
const std::string kCatalogue =
    "#EA\n"
    "RZ Cas     2.81542   69.6342  43200.3063  1.1952499  0.167 deep total primary\n"
    "δ Lib     15.01619   -8.5189  42960.5735  2.3273543  0.120 naked-eye Algol\n"
    "AB/CD\\EF   1.0       80.0    58849.5      1.0        0.25\n"
    "Zero Zor   1.0       80.0    58000.5      0          0.1\n"
    "RZ Cas     2.81542   69.6342  43200.3063  1.1952499  0.3 listed twice\n"
    "Neg Zor    1.0       80.0    58000.5     -2.5        0.1\n";

// Piped input is not echoed, so the prompts follow each other on one line in the captured output.
// The numbers in parentheses are the defaults an empty answer takes.
const std::string kPrompts =
    "Select star (* = all): Minimal altitude (20 deg.) Maximal Sun altitude (-10 deg.) "
    "Maximum search interval (365 days) Number of observations (20) ";
// Kept apart from the other prompts because it comes only after the search of a single star has
// succeeded. Runs for all stars, unknown names and refused stars never reach it.
const std::string kDevicePrompt = "Output device: file (f) / screen (s) ";

// Half an eclipse is 1.1952499 * 0.167 / 2 = 0.0998 days, or 2 h 24 min, which puts the start of
// the first line at 19:27 - 2:24 = 17:03. The lines skip minima that do not meet the limits: from
// the second to the third is 1.5 periods, 1.79287 days, so the kind changes from S to P.
const std::string kRzCasFirstThree =
    "2458850.31087       01.01.2020    17:03 - 19:27 - 21:51        S    66 - 69 - 60 deg        Sun: -20 - -44 - -62 deg\n"
    "2458851.50612       03.01.2020    21:45 - 00:08 - 02:32        S    60 - 48 - 37 deg        Sun: -61 - -59 - -38 deg\n"
    "2458853.29899       04.01.2020    16:46 - 19:10 - 21:34        P    66 - 69 - 60 deg        Sun: -17 - -41 - -60 deg\n";

// GoogleTest builds a new fixture for each test, so each starts in an empty directory. A test that
// needs other stars overwrites katalog.dat before its run.
class StarSearchRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("conf.dat", kDefaultConf);
        dir.write("katalog.dat", kCatalogue);
    }
    // Menu 3 for 1.1.2020 with the five answers and the rest of the input.
    RunResult run(const std::string& name, const std::string& limits, const std::string& rest) {
        // The limits must hold four lines, in the order of the prompts: altitude, Sun altitude,
        // interval, number. The rest answers whatever follows the search: device and pause for the
        // screen, device alone for a file, pause alone after a refusal, nothing for all stars. One
        // line too many or too few would shift the final 5, which ends the program from the menu.
        return runKelvarix(dir, onDate("3", "1.1.2020") + name + "\n" + limits + rest + "5\n");
    }
    TempDir dir;
};

TEST_F(StarSearchRun, OneStarOnTheScreen) {
    RunResult r = run("RZ Cas", "\n\n\n3\n", "s\n\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, dateDialogue() + kPrompts + kDevicePrompt + kStars + "\n" + kRzCasFirstThree + "\n" +
                         kStars + "\n\n" + kPause + kMenu);
    for (std::string_view line : splitLines(kRzCasFirstThree)) EXPECT_EQ(line.size(), 116u);
}

TEST_F(StarSearchRun, OneStarToItsFile) {
    RunResult r = run("RZ Cas", "\n\n\n\n", "f\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, dateDialogue() + kPrompts + kDevicePrompt +
                         "Output saved to file \"output/obs_RZ Cas.lst\"\n\n" + kMenu);
    std::string report = dir.read("output/obs_RZ Cas.lst");
    EXPECT_EQ(report.substr(0, kRzCasFirstThree.size()), kRzCasFirstThree);
    // With all limits left empty the default of 20 observations applies, and each takes one line.
    EXPECT_EQ(splitLines(report).size(), 20u);
    EXPECT_EQ(report.back(), '\n');
}

TEST_F(StarSearchRun, NothingFoundOnTheScreenAndInTheFile) {
    // The empty first answer here goes to the device prompt and selects the screen, just as s
    // does; the second one ends the pause.
    RunResult screen = run("δ Lib", "\n\n30\n\n", "\n\n");
    EXPECT_EQ(screen.status, 0) << screen.err;
    EXPECT_EQ(screen.out, dateDialogue() + kPrompts + kDevicePrompt + kStars + "\nNothing found!\n" + kStars +
                              "\n\n" + kPause + kMenu);

    RunResult file = run("δ Lib", "\n\n30\n\n", "f\n");
    EXPECT_EQ(file.status, 0) << file.err;
    // The file holds the bare text without a newline, unlike the screen, where the text stands on
    // a line between the rows of stars.
    EXPECT_EQ(dir.read("output/obs_δ Lib.lst"), "Nothing found!");
}

TEST_F(StarSearchRun, NoObservationWantedFindsNothing) {
    RunResult r = run("RZ Cas", "\n\n\n0\n", "f\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("output/obs_RZ Cas.lst"), "Nothing found!");
}

TEST_F(StarSearchRun, NamesNotInTheCatalogue) {
    // Names must match exactly, including spaces and case. All the limits are still asked for
    // first, so the message comes after the last prompt and not after the name.
    for (std::string name : {"XY Abc", "RZ Cas ", " RZ Cas", "rz cas", ""}) {
        RunResult r = run(name, "\n\n\n\n", "\n");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, dateDialogue() + kPrompts + "Star \"" + name + "\" not found in catalog!\n" + kPause +
                             kMenu);
    }
}

TEST_F(StarSearchRun, SlashesInTheNameStayOutOfThePath) {
    // The doubled backslash is one character in the name. Slash and backslash become %2F and %5C;
    // a plain slash would make output/obs_AB a directory in the path.
    RunResult r = run("AB/CD\\EF", "\n\n2\n\n", "f\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Output saved to file \"output/obs_AB%2FCD%5CEF.lst\"\n\n"), std::string::npos);
    // Minima at 0 h and 12 h UT; those at noon have the Sun up.
    EXPECT_EQ(dir.read("output/obs_AB%2FCD%5CEF.lst"),
              "2458850.50000       02.01.2020    21:00 - 00:00 - 03:00        P    53 - 45 - 40 deg"
              "        Sun: -57 - -60 - -34 deg\n"
              "2458851.50000       03.01.2020    21:00 - 00:00 - 03:00        P    53 - 45 - 40 deg"
              "        Sun: -57 - -60 - -34 deg\n");
}

TEST_F(StarSearchRun, RefusedPeriodsThenThePause) {
    struct Case {
        std::string name, line;
    };
    // The message repeats the period as read from the catalogue. A refusal is not a failure of the
    // program: the menu returns and the status stays 0.
    const Case cases[] = {
        {"Zero Zor", "Star \"Zero Zor\" cannot be searched: its period (0 days) is not a positive number\n"},
        {"Neg Zor", "Star \"Neg Zor\" cannot be searched: its period (-2.5 days) is not a positive number\n"},
    };
    for (const Case& c : cases) {
        RunResult r = run(c.name, "\n\n\n\n", "\n");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, dateDialogue() + kPrompts + c.line + kPause + kMenu);
    }
}

TEST_F(StarSearchRun, ASearchTooLongToFinishIsRefused) {
    // At declination -80 the star culminates at 90 - 49 - 80 = -39 degrees, so no minimum can ever
    // count towards the number wanted. Primary and secondary minima come every 0.00005 days, so
    // 10000000 of them cover about 500 days of the 10000 asked for, and the search stops at the
    // count.
    dir.write("katalog.dat", "Fast Zor 1.0 -80.0 58849.5 0.0001 0.1 never rises at 49 N\n");
    RunResult r = run("Fast Zor", "\n\n10000\n\n", "\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, dateDialogue() + kPrompts +
                         "Star \"Fast Zor\" cannot be searched: the search examined 10000000 minima, up "
                         "to JD 2459349.99915, and found 0 observable without finishing; shorten the search "
                         "interval\n" +
                         kPause + kMenu);
}

TEST_F(StarSearchRun, AllStarsEachIntoItsFile) {
    RunResult r = run("*", "\n\n\n3\n", "");
    EXPECT_EQ(r.status, 0) << r.err;
    // The order is that of the catalogue, with refusals told in their place and the search going
    // on after them. No device is asked for and there is no pause, hence the empty rest of the
    // input.
    EXPECT_EQ(r.out, dateDialogue() + kPrompts +
                         "Output saved to file \"output/obs_RZ Cas.lst\"\n\n"
                         "Output saved to file \"output/obs_δ Lib.lst\"\n\n"
                         "Output saved to file \"output/obs_AB%2FCD%5CEF.lst\"\n\n"
                         "Star \"Zero Zor\" cannot be searched: its period (0 days) is not a positive number\n"
                         "Output saved to file \"output/obs_RZ Cas.lst\"\n\n"
                         "Star \"Neg Zor\" cannot be searched: its period (-2.5 days) is not a positive number\n" +
                         kMenu);
    // The name listed twice is searched with its first entry both times.
    EXPECT_EQ(dir.read("output/obs_RZ Cas.lst"), kRzCasFirstThree);
    // Above 20 deg. for about six hours, shorter than its eclipse.
    EXPECT_EQ(dir.read("output/obs_δ Lib.lst"), "Nothing found!");
    EXPECT_EQ(splitLines(dir.read("output/obs_AB%2FCD%5CEF.lst")).size(), 3u);
    EXPECT_FALSE(dir.exists("output/obs_Zero Zor.lst"));
}

TEST_F(StarSearchRun, AllStarsWithNothingFoundStillWriteTheirFiles) {
    // No altitude reaches 95 degrees, so every star that can be searched comes out empty.
    RunResult r = run("*", "95\n\n\n\n", "");
    EXPECT_EQ(r.status, 0) << r.err;
    for (const char* file : {"output/obs_RZ Cas.lst", "output/obs_δ Lib.lst", "output/obs_AB%2FCD%5CEF.lst"})
        EXPECT_EQ(dir.read(file), "Nothing found!") << file;
}

// Files written ahead of their turn hold a descriptor each until then: with
// few descriptors allowed, most are written in their turn instead, and the
// run is the same.
TEST_F(StarSearchRun, AllStarsWithFewDescriptorsAllowed) {
    std::string catalogue = "#EA\n";
    // The number in the name keeps all names distinct, so that 3000 stars make 3000 files.
    // Positions and periods cycle with different steps: star 10 gets 13.0, 40.000 and a period of
    // 1.300 days.
    for (int i = 0; i < 3000; ++i) {
        char line[80];
        std::snprintf(line, sizeof line, "V%d Zor %.4f %.3f 58849.5 %.3f 0.1\n", i, (i * 37 % 240) / 10.0,
                      -30.0 + (i * 7 % 110), 0.3 + (i % 37) / 10.0);
        catalogue += line;
    }
    dir.write("katalog.dat", catalogue);
    const std::string input = onDate("3", "1.1.2020") + "*\n\n\n30\n2\n5\n";
    auto takeFiles = [&] {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir.file("output")))
            files[entry.path().filename().string()] = dir.read("output/" + entry.path().filename().string());
        // Removing the directory makes the second run start without output, so a file it failed to
        // write cannot be hidden by one from the first.
        std::filesystem::remove_all(dir.file("output"));
        return files;
    };
    RunResult plenty = runKelvarix(dir, input);
    ASSERT_EQ(plenty.status, 0) << plenty.err;
    const auto expected = takeFiles();
    // Checked before the comparison, because two equally incomplete runs would also be equal.
    ASSERT_EQ(expected.size(), 3000u);

    // The shell lowers the limit for itself and then becomes the program through exec, so the
    // limit holds for the program and the status is its own. The path travels in the environment,
    // which spares quoting it in the command.
    RunResult few = runProgram("/bin/sh", {"-c", "ulimit -n 48 && exec \"$KELVARIX\""}, dir.path(), input, 60,
                               {{"KELVARIX", KELVARIX_BINARY}});
    EXPECT_EQ(few.status, 0) << few.err;
    EXPECT_EQ(few.out, plenty.out);
    EXPECT_EQ(takeFiles(), expected);
}

TEST_F(StarSearchRun, FailuresEndWithStatusOne) {
    struct Case {
        std::string input, message;
    };
    const std::string search = onDate("3", "1.1.2020");
    // No closing 5 is added here: the inputs stop early on purpose, one at each prompt in turn. A
    // line of spaces is not an empty answer and takes no default. The unknown star XY goes
    // straight from the limits to the pause.
    const Case cases[] = {
        {search + "RZ Cas\nabc\n", "the answer \"abc\" to the prompt \"Minimal altitude (20 deg.)\" is not a number"},
        {search + "RZ Cas\n\n-10x\n", "\"Maximal Sun altitude (-10 deg.)\" is not a number"},
        {search + "RZ Cas\n\n\n \n", "\"Maximum search interval (365 days)\" is not a number"},
        {search + "RZ Cas\n\n\n\n20.5\n", "\"Number of observations (20)\" is not a whole number"},
        {search + "RZ Cas\n\n\n\n   \n", "\"Number of observations (20)\" is not a whole number"},
        {search, "end of input at the prompt \"Select star (* = all):\""},
        {search + "RZ Cas\n", "end of input at the prompt \"Minimal altitude (20 deg.)\""},
        {search + "RZ Cas\n\n", "end of input at the prompt \"Maximal Sun altitude (-10 deg.)\""},
        {search + "RZ Cas\n\n\n", "end of input at the prompt \"Maximum search interval (365 days)\""},
        {search + "RZ Cas\n\n\n\n", "end of input at the prompt \"Number of observations (20)\""},
        {search + "RZ Cas\n\n\n\n3\n", "end of input at the prompt \"Output device: file (f) / screen (s)\""},
        {search + "RZ Cas\n\n\n\n3\ns\n", "end of input at the prompt \"Press any key...\""},
        {search + "XY\n\n\n\n\n", "end of input at the prompt \"Press any key...\""},
    };
    for (const Case& c : cases) {
        RunResult r = runKelvarix(dir, c.input);
        EXPECT_EQ(r.status, 1) << c.input;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST_F(StarSearchRun, AFileNameTheSystemRefusesEndsWithStatusOne) {
    // The search itself succeeds; only opening the report fails, as common file systems allow 255
    // bytes in a name.
    std::string longName(300, 'x');
    dir.write("katalog.dat", longName + " 1.0 80.0 58849.5 1.0 0.25\n");
    RunResult r = run(longName, "\n\n2\n\n", "f\n");
    EXPECT_EQ(r.status, 1);
    // The message names the file, cut short so that it stays one readable line.
    EXPECT_NE(r.err.find("cannot write \"output/obs_xxxxxxxxxx"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("...\": "), std::string::npos) << r.err;
    EXPECT_LT(r.err.size(), 200u);
}

}  // namespace
}  // namespace kelvarix::testing
