/*
 * Passes configuration text straight to readConfig as a string, with an optional catalogue name
 * beside it, and checks the Config returned or the Error thrown. The tests themselves write no
 * configuration file. Those on catalogue choice append further lines to one valid five-line text,
 * and the failure cases spoil one line each or leave lines out.
 */
#include <gtest/gtest.h>

#include "app/config.h"
#include "common/error.h"

namespace kelvarix {
namespace {

// Each number is padded with blanks to 20 characters, so the words begin in column 21. The final
// newline lets a test append a sixth line directly.
const std::string kFiveLines =
    "48.5                latitude\n"
    "21.25               longitude\n"
    "300                 elevation\n"
    "12                  night\n"
    "0                   light scheme\n";

TEST(Config, ReadsNumberFieldsAndIgnoresCommentsFromColumn21) {
    Config c = readConfig(kFiveLines, std::nullopt);
    EXPECT_EQ(c.obs.lat, 48.5);
    EXPECT_EQ(c.obs.lon, 21.25);
    EXPECT_EQ(c.obs.elev, 300);
    EXPECT_EQ(c.night, 12);
    EXPECT_FALSE(c.dark);
    EXPECT_EQ(c.cat, "katalog.dat");
}

TEST(Config, AcceptsEveryLineEnd) {
    Config c = readConfig("1\r\n2\r3\n4\r\n0", std::nullopt);
    EXPECT_EQ(c.obs.lat, 1);
    EXPECT_EQ(c.obs.elev, 3);
    EXPECT_EQ(c.night, 4);
}

// A leading blank already selects dark, so " 0" differs from "0 light". The empty case still has
// five lines, the fifth being empty.
TEST(Config, ColourSchemeDependsOnTheFirstCharacterOnly) {
    struct Case { const char* line5; bool dark; };
    const Case cases[] = {{"0", false}, {"0 light", false}, {"01", false}, {" 0", true},
                          {"", true}, {"1", true}, {"x", true}};
    for (const auto& c : cases) {
        std::string text = "1\n2\n3\n4\n" + std::string(c.line5) + "\n";
        EXPECT_EQ(readConfig(text, std::nullopt).dark, c.dark) << '"' << c.line5 << '"';
    }
}

TEST(Config, ChoosesTheCatalogue) {
    EXPECT_EQ(readConfig(kFiveLines + "my.dat and more words\n", std::nullopt).cat, "my.dat");
    EXPECT_EQ(readConfig(kFiveLines + "  \tmy.dat\n", std::nullopt).cat, "my.dat");
    // The argument is kept whole, blank included, whereas the sixth line is cut at its first
    // blank.
    EXPECT_EQ(readConfig(kFiveLines + "my.dat\n", std::string("arg dir/cat.dat")).cat, "arg dir/cat.dat");
    // With an argument the sixth line is not examined, even when blank.
    EXPECT_EQ(readConfig(kFiveLines + "   \n", std::string("x.dat")).cat, "x.dat");
    EXPECT_EQ(readConfig(kFiveLines + "a.dat\nb.dat\n", std::nullopt).cat, "a.dat");
}

TEST(Config, FailuresNameTheFileTheLineAndTheFault) {
    struct Case { std::string text; const char* message; };
    const Case cases[] = {
        {"1\n2\n3\n4\n", "conf.dat: has 4 lines, but at least five are needed"},
        {"", "conf.dat: has 0 lines"},
        {"x\n2\n3\n4\n0\n", "conf.dat line 1: the latitude \"x\" is not a number"},
        {"1\n2\n3\nnan\n0\n", "conf.dat line 4: the night length \"nan\" is not a number"},
        {"1\n2\n3\n4\n0\n   \n", "conf.dat line 6: names no catalogue file"},
        {"1\n1e999\n3\n4\n0\n", "conf.dat line 2: the longitude \"1e999\" is not a number"},
        // The same comment before column 21 is not ignored.
        {"48.5 latitude\n2\n3\n4\n0\n", "conf.dat line 1: the latitude \"48.5 latitude\" is not a number"},
        {"1\n2\n\xff\n4\n0\n", "conf.dat line 3: cannot be decoded as UTF-8 text"},
        {"1\n2\n3\n1e9\n0\n", "conf.dat line 4: the night length 1e9 hours is longer than a year"},
    };
    for (const auto& c : cases) {
        try {
            // The result is dropped because only the exception matters; the next line runs only if
            // none came.
            readConfig(c.text, std::nullopt);
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(Config, NumberFieldCountsCharactersNotBytes) {
    // Twenty characters, some of them two bytes long, then a comment.
    std::string line1 = "49 δδδδδδδδδδδδδδδδδ";
    EXPECT_THROW(readConfig(line1 + "\n2\n3\n4\n0\n", std::nullopt), Error);
    EXPECT_EQ(readConfig("49                  ééé\n2\n3\n4\n0\n", std::nullopt).obs.lat, 49);
}

}  // namespace
}  // namespace kelvarix
