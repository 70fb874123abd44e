// Every way the program is told to give up, run for real: each ends with
// exit status 1 and one line on stderr naming the cause, never with a
// signal, an uncaught exception or a hang.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "tests/support/dialogue.h"
#include "tests/support/run_program.h"

namespace kelvarix::testing {
namespace {

// The slash in the second star's name cannot stand in a file name, so its report is expected under
// "obs_AB%2FCD.lst". These strings must be defined above kCases, which copies them while the
// program's statics are initialised in order of definition.
const std::string kCatalogue =
    "#EA\n"
    "RZ Cas 2.8124 69.634 58000.123 1.19525 0.1 bright\n"
    "AB/CD 2.8124 69.634 58000.123 1.19525 0.1\n";

// The night list of 1 June 2020 with the defaults, to a file: in catalogue
// order, written as it is made, and sorted by time, gathered first.
const std::string kListToFile = onDate("2", "1.6.2020") + "\n\nf\n";
// After the date come the altitude, the order and the device: a blank line takes the default
// altitude, "t" sorts by time and "f" chooses the file. No "5" follows to leave the menu, since
// the run should fail before it asks for another action.
const std::string kSortedListToFile = onDate("2", "1.6.2020") + "\nt\nf\n";
// The star search of RZ Cas with the defaults, to a file.
const std::string kSearchToFile = onDate("3", "1.6.2020") + "RZ Cas\n\n\n\n\nf\n";

// A row of the table is filled by position. The first three members are given in every row and the
// rest have defaults, so a row that needs a late member must also spell out those before it, as
// the rows with a prepare step do.
struct FailureCase {
    const char* name;
    std::string input;
    const char* message;  // part of the one line on stderr
    // The lone "-" is a marker and not file content. An empty string would instead write an empty
    // file, which is a different failure.
    std::string conf = kDefaultConf;         // "-" leaves conf.dat out
    std::string catalogue = kCatalogue;      // "-" leaves katalog.dat out
    std::vector<std::string> args{};
    // Runs after the two input files are written and before the program starts, so it can put
    // obstacles in the directory the program will use.
    std::function<void(const TempDir&)> prepare{};
    // Null skips the check. The row for all stars leaves it null: only the second star's file is
    // blocked there, so an announcement for the first would be no fault.
    const char* notOnStdout = nullptr;  // a report that was not written is not announced
};

// GoogleTest finds this overload by argument type and prints the case's name instead of the raw
// bytes of the structure.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

// Missing parents are created too, so "output/obs_RZ Cas.lst" yields both output and a directory
// where the report should go. A directory in the file's place blocks the write even for a user
// whom file permissions would not stop.
void makeDirectory(const TempDir& dir, const std::string& name) {
    std::filesystem::create_directories(dir.file(name));
}

// Each row has one fault, and its message must identify that fault. The start-up rows still send
// "5", so a program that wrongly accepted the input would leave normally and fail the status
// check, not stop at end of input with the same status 1. The rows named EndAt cut the dialogue
// off one answer later each time: for the list, a date alone ends at the altitude, one blank line
// more ends at the order, and two end at the device.
const FailureCase kCases[] = {
    // Start-up.
    {"NoConf", "5\n", "cannot open \"conf.dat\"", "-"},
    {"ConfIsADirectory", "5\n", "cannot read \"conf.dat\": it is a directory", "-", kCatalogue, {},
     [](const TempDir& d) { makeDirectory(d, "conf.dat"); }},
    {"ShortConf", "5\n", "conf.dat: has 4 lines", "49\n20\n300\n12\n"},
    {"BadLatitude", "5\n", "conf.dat line 1: the latitude \"4 9\" is not a number", "4 9\n20\n300\n12\n0\n"},
    {"BadLongitude", "5\n", "conf.dat line 2: the longitude \"inf\"", "49\ninf\n300\n12\n0\n"},
    {"BadElevation", "5\n", "conf.dat line 3: the elevation \"\"", "49\n20\n\n12\n0\n"},
    {"BadNightLength", "5\n", "conf.dat line 4: the night length \"twelve\"", "49\n20\n300\ntwelve\n0\n"},
    {"CommentBeforeColumn21", "5\n", "conf.dat line 1: the latitude \"49 latitude\"", "49 latitude\n20\n300\n12\n0\n"},
    {"BlankSixthLine", "5\n", "conf.dat line 6: names no catalogue file", std::string(kDefaultConf) + "\t\n"},
    {"NoCatalogue", "5\n", "cannot open \"katalog.dat\"", kDefaultConf, "-"},
    {"MissingArgumentCatalogue", "5\n", "cannot open \"other.dat\"", kDefaultConf, kCatalogue, {"other.dat", "x"}},
    {"BadCatalogueLine", "5\n", "katalog.dat line 2: has 4 fields", kDefaultConf, "#EA\nGH Zor 3.0 10 58000.5\n"},
    {"BadCatalogueNumber", "5\n", "katalog.dat line 1: the period \"0x10\" is not a number", kDefaultConf,
     "A 1 2 3 0x10\n"},
    {"CatalogueNotUtf8", "5\n", "katalog.dat line 2: cannot be decoded as UTF-8 text", kDefaultConf,
     "A 1 2 3 4\nB\xe9 1 2 3 4\n"},
    // The date dialogue.
    {"NoSuchDate", onDate("4", "29.2.2019"), "the date \"29.2.2019\" does not exist"},
    {"DateWithOneDot", onDate("4", "5.3"), "the date \"5.3\" is not of the form d.m.y"},
    {"DateMonthWithADot", onDate("4", "1.2.3.2020"), "the month \"2.3\""},
    {"DateYearZero", onDate("4", "1.1.0"), "year outside 1 to 9999"},
    // Numbers at the prompts.
    {"ListAltitudeNotANumber", onDate("2", "1.6.2020") + "abc\n",
     "the answer \"abc\" to the prompt \"Minimal altitude (20 deg.)\" is not a number"},
    {"ListAltitudeBlanks", onDate("2", "1.6.2020") + "   \n",
     "the answer \"   \" to the prompt \"Minimal altitude (20 deg.)\" is not a number"},
    {"ListAltitudeWithUnit", onDate("2", "1.6.2020") + "20 deg\n",
     "the answer \"20 deg\" to the prompt \"Minimal altitude (20 deg.)\" is not a number"},
    {"SearchAltitude", onDate("3", "1.6.2020") + "RZ Cas\nnan\n", "\"nan\" to the prompt \"Minimal altitude (20 deg.)\""},
    {"SearchSun", onDate("3", "1.6.2020") + "RZ Cas\n\n-1e999\n", "\"Maximal Sun altitude (-10 deg.)\""},
    {"SearchInterval", onDate("3", "1.6.2020") + "RZ Cas\n\n\n1,5\n", "\"Maximum search interval (365 days)\""},
    {"SearchCountNotWhole", onDate("3", "1.6.2020") + "RZ Cas\n\n\n\n20.5\n", "\"Number of observations (20)\""},
    // End of input at every prompt.
    {"EndAtMenu", "", "end of input at the prompt \"Action:\""},
    {"EndAtToday", "1\n", "end of input at the prompt \"Today ("},
    {"EndAtAnotherDay", "1\nn\n", "end of input at the prompt \"Set another day"},
    {"EndAtAddDay", "1\nn\ny\n", "end of input at the prompt \"Add day (d.m.y)\""},
    {"EndAtInfoPause", onDate("4", "1.6.2020"), "end of input at the prompt \"Press any key...\""},
    {"EndAtListAltitude", onDate("2", "1.6.2020"), "end of input at the prompt \"Minimal altitude (20 deg.)\""},
    {"EndAtListOrder", onDate("2", "1.6.2020") + "\n",
     "end of input at the prompt \"Sort output by catalog (c) / name (n) / time (t)\""},
    {"EndAtListDevice", onDate("2", "1.6.2020") + "\n\n",
     "end of input at the prompt \"Output device: file (f) / screen (s)\""},
    {"EndAtListPause", onDate("2", "1.6.2020") + "\n\ns\n", "end of input at the prompt \"Press any key...\""},
    {"EndAtSearchStar", onDate("3", "1.6.2020"), "end of input at the prompt \"Select star (* = all):\""},
    {"EndAtSearchAltitude", onDate("3", "1.6.2020") + "RZ Cas\n", "end of input at the prompt \"Minimal altitude"},
    {"EndAtSearchSun", onDate("3", "1.6.2020") + "RZ Cas\n\n", "end of input at the prompt \"Maximal Sun"},
    {"EndAtSearchInterval", onDate("3", "1.6.2020") + "RZ Cas\n\n\n", "end of input at the prompt \"Maximum search"},
    {"EndAtSearchCount", onDate("3", "1.6.2020") + "RZ Cas\n\n\n\n", "end of input at the prompt \"Number of"},
    {"EndAtSearchDevice", onDate("3", "1.6.2020") + "RZ Cas\n\n\n\n\n", "end of input at the prompt \"Output device"},
    {"EndAtSearchPause", onDate("3", "1.6.2020") + "RZ Cas\n\n\n\n\ns\n", "end of input at the prompt \"Press any key...\""},
    {"EndAtNotFoundPause", onDate("3", "1.6.2020") + "XY Abc\n\n\n\n\n", "end of input at the prompt \"Press any key...\""},
    // Files that cannot be written.
    {"ListOutputIsAFile", kListToFile, "cannot create directory \"output\": a file of that name exists", kDefaultConf,
     kCatalogue, {}, [](const TempDir& d) { d.write("output", "not a directory"); }, "Output saved"},
    {"SortedListOutputIsAFile", kSortedListToFile, "cannot create directory \"output\": a file of that name exists",
     kDefaultConf, kCatalogue, {}, [](const TempDir& d) { d.write("output", "not a directory"); }, "Output saved"},
    {"SearchOutputIsAFile", kSearchToFile, "cannot create directory \"output\"", kDefaultConf, kCatalogue, {},
     [](const TempDir& d) { d.write("output", ""); }, "Output saved"},
    {"ListFileUnwritable", kListToFile, "cannot write \"output/obs_2020_06_01-02_catalog.lst\"", kDefaultConf,
     kCatalogue, {}, [](const TempDir& d) { makeDirectory(d, "output/obs_2020_06_01-02_catalog.lst"); },
     "Output saved"},
    {"SearchFileUnwritable", kSearchToFile, "cannot write \"output/obs_RZ Cas.lst\"", kDefaultConf, kCatalogue, {},
     [](const TempDir& d) { makeDirectory(d, "output/obs_RZ Cas.lst"); }, "Output saved"},
    {"AllStarsFileUnwritable", onDate("3", "1.6.2020") + "*\n\n\n\n\n", "cannot write \"output/obs_AB%2FCD.lst\"",
     kDefaultConf, kCatalogue, {}, [](const TempDir& d) { makeDirectory(d, "output/obs_AB%2FCD.lst"); }},
    // A star whose period is 0 cannot have minima.
    {"PeriodZeroInList", kListToFile, "star \"Zero\": period is 0", kDefaultConf, "RZ Cas 2.8 69.6 58000 1.2\nZero 1 2 3 0\n"},
    {"PeriodZeroInChart", onDate("1", "1.6.2020"), "star \"Zero\": period is 0", kDefaultConf, "Zero 1 2 3 0\n"},
};

class FailureTest : public ::testing::TestWithParam<FailureCase> {};

// The directory is built here and not in a fixture's SetUp, because its contents depend on the
// row. A fresh one for each row keeps the obstacles of one case away from the next.
TEST_P(FailureTest, EndsWithOneLineOnStderrAndStatusOne) {
    const FailureCase& c = GetParam();
    TempDir dir;
    if (c.conf != "-") dir.write("conf.dat", c.conf);
    if (c.catalogue != "-") dir.write("katalog.dat", c.catalogue);
    if (c.prepare) c.prepare(dir);
    // The offscreen platform lets Qt start without a display. The chart row needs this, or a
    // machine with no screen would report that and not the star's zero period.
    RunResult r = runProgram(KELVARIX_BINARY, c.args, dir.path(), c.input, 30,
                             {{"QT_QPA_PLATFORM", "offscreen"}});
    // A hang, a signal and a wrong status are checked separately, so a failure tells which of them
    // happened.
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, 1);
    // This must stop the test. For an empty text size() - 1 wraps round to the largest value,
    // which equals npos, so the one-line check below would pass with no message at all.
    ASSERT_FALSE(r.err.empty());
    // The first newline must also be the last character: "ab\n" has size 3 and its newline at 2. A
    // second line or a missing line end breaks the equality.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix.
    EXPECT_EQ(r.err.rfind("kelvarix: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    if (c.notOnStdout) {
        EXPECT_EQ(r.out.find(c.notOnStdout), std::string::npos) << r.out;
    }
}

// The row's name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores. GoogleTest rejects duplicates and other characters.
INSTANTIATE_TEST_SUITE_P(Table, FailureTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FailureCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kelvarix::testing
