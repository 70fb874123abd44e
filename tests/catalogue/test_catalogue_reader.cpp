#include <gtest/gtest.h>

#include "catalogue/catalogue_reader.h"
#include "common/error.h"

namespace kelvarix {
namespace {

std::string errorOf(const std::string& text) {
    try {
        readCatalogue(text, "katalog.dat");
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

TEST(Catalogue, ReadsTheExampleTable) {
    const std::string text =
        "## observing list\n"
        "#EA\n"
        "QX Zor 18.5 22.25 58000.312 0.8123 0.12 total eclipse\n"
        "V700Zor 5.25 -10.5 57123.45 2.5\n"
        "V701Zor 3.0 10 58000.5 1.2 0.1 deep  minimum, faint\n"
        "#EW\n"
        "AB Zor 1.0 45 58500.1 0.35 -shallow\n"
        "\n"
        "   \t\n"
        "CD Zor 2.0 30 58000.5 1.2 0.08\n"
        "#\n"
        "NSV 1234 3.0 10 58000.5 1.2\n";
    Catalogue s = readCatalogue(text, "katalog.dat");
    ASSERT_EQ(s.size(), 6u);

    struct Expected { const char* name; double ra, de, t0, p, dur; const char* info; const char* typ; };
    const Expected expected[] = {
        {"QX Zor", 277.5, 22.25, 2458000.312, 0.8123, 0.12, "total eclipse", "EA"},
        {"V700Zor", 78.75, -10.5, 2457123.45, 2.5, 0, "", "EA"},
        {"V701Zor", 45, 10, 2458000.5, 1.2, 0.1, "deep  minimum, faint", "EA"},
        {"AB Zor", 15, 45, 2458500.1, 0.35, 0, "-shallow", "EW"},
        {"CD Zor", 30, 30, 2458000.5, 1.2, 0.08, "", "EW"},
        {"NSV", 18510, 3.0, 2400010, 58000.5, 1.2, "", ""},
    };
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto& e = expected[i];
        EXPECT_EQ(s[i].name, e.name);
        EXPECT_EQ(s[i].ra, e.ra) << e.name;
        EXPECT_EQ(s[i].de, e.de) << e.name;
        EXPECT_EQ(s[i].t0, e.t0) << e.name;
        EXPECT_EQ(s[i].p, e.p) << e.name;
        EXPECT_EQ(s[i].dur, e.dur) << e.name;
        EXPECT_EQ(s[i].info, e.info) << e.name;
        EXPECT_EQ(s[i].typ, e.typ) << e.name;
    }
}

TEST(Catalogue, HeadingsCommentsAndSeparators) {
    const std::string text =
        "#  EA  \r\n"
        "RZ\tCas  2.81 69.6 58000.5 1.195\r\n"
        "###EB ignored\r"
        "RZ Cas 2.81 69.6 58000.5 1.195 -0.1\n"
        "#\t \n"
        "δ Lib 15.0 -8.5 58000.5 2.327 0.1 a remark\n";
    Catalogue s = readCatalogue(text, "k");
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].name, "RZ Cas");  // the separator becomes one blank
    EXPECT_EQ(s[0].typ, "EA");
    EXPECT_EQ(s[1].typ, "EA");       // a ## line leaves the heading alone
    EXPECT_EQ(s[1].info, "-0.1");    // a negative sixth field is a remark
    EXPECT_EQ(s[1].dur, 0);
    EXPECT_EQ(s[2].typ, "");
    EXPECT_EQ(s[2].name, "δ Lib");
    EXPECT_EQ(s[2].info, "a remark");
}

TEST(Catalogue, FullJulianDateEpochIsStillShifted) {
    auto s = readCatalogue("X 1 2 2458000.312 1\n", "k");
    EXPECT_EQ(s[0].t0, 4858000.312);
}

TEST(Catalogue, EmptyFileGivesNoStars) {
    EXPECT_TRUE(readCatalogue("", "k").empty());
    EXPECT_TRUE(readCatalogue("## only a comment\n#EA\n\n", "k").empty());
}

TEST(Catalogue, DuplicatesStayInFileOrder) {
    auto s = readCatalogue("A 1 2 3 4 0.1\nA 1 2 3 4 0.2\n", "k");
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].dur, 0.1);
    EXPECT_EQ(s[1].dur, 0.2);
}

// "## epochs:" lines set the time system of the epochs after them, across
// the pieces read in parallel; without declarations they are comments.
TEST(Catalogue, EpochDeclarationsApplyToTheStarsAfterThem) {
    const std::string text =
        "A 1 2 3 4\n"
        "## epochs: HJD\n"
        "B 1 2 3 4\n"
        "#EA\n"
        "C 1 2 3 4\n"
        "##epochs:BJD_TDB  \n"
        "D 1 2 3 4\n"
        "## epochs: JD\n"
        "E 1 2 3 4\n";
    CatalogueOptions options;
    options.epochDeclarations = true;
    options.defaultEpochs = EpochSystem::bjdTdb;
    const std::vector<EpochSystem> expected = {EpochSystem::bjdTdb, EpochSystem::hjd, EpochSystem::hjd,
                                               EpochSystem::bjdTdb, EpochSystem::jd};
    for (std::size_t bytes : {std::size_t{1}, std::size_t{20}, kCataloguePieceBytes}) {
        Catalogue s = readCatalogue(text, "k", bytes, options, 2 * bytes);
        ASSERT_EQ(s.size(), 5u);
        for (std::size_t i = 0; i < s.size(); ++i) {
            EXPECT_EQ(s[i].epochs, expected[i]) << i << " " << bytes;
            // A heading serves the groups that declarations start after it.
            EXPECT_EQ(s[i].typ, i < 2 ? "" : "EA") << i << " " << bytes;
        }
    }
    const Catalogue undeclared = readCatalogue(text, "k");
    for (const Star& star : StarList(undeclared)) EXPECT_EQ(star.epochs, EpochSystem::jd);

    try {
        readCatalogue("A 1 2 3 4\n## epochs: TDB\nB 1 2\n", "k", kCataloguePieceBytes, options);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "k line 2: the epochs \"TDB\" are none of HJD, BJD_TDB and JD");
    }
    EXPECT_NO_THROW(readCatalogue("## epochs: TDB\nB 1 2 3 4\n", "k"));
}

// A star's texts are written over the lines already read; stars whose
// remarks fill their lines make them catch up with the headings and
// declarations between, which later groups must still see whole.
TEST(Catalogue, LongRemarksLeaveEarlierHeadingsWhole) {
    const std::string remark(40, 'r');
    const std::string text = "#EB\n"
                             "A 1 2 3 4 -" + remark + "\n"
                             "#EW x\n"
                             "B 1 2 3 4 -" + remark + "\n"
                             "## epochs: HJD\n"
                             "C 1 2 3 4 -" + remark + "\n"
                             "## epochs: JD\n"
                             "Dd Ee 1 2 3 4 0.1 " + remark + "\n"
                             "F 1 2 3 4\n";
    CatalogueOptions options;
    options.epochDeclarations = true;
    for (std::size_t bytes : {std::size_t{1}, std::size_t{60}, kCataloguePieceBytes}) {
        const Catalogue s = readCatalogue(text, "k", bytes, options, 2 * bytes);
        ASSERT_EQ(s.size(), 5u);
        const std::vector<std::string> typ = {"EB", "EW x", "EW x", "EW x", "EW x"};
        const std::vector<std::string> names = {"A", "B", "C", "Dd Ee", "F"};
        for (std::size_t i = 0; i < s.size(); ++i) {
            EXPECT_EQ(s[i].typ, typ[i]) << i << " " << bytes;
            EXPECT_EQ(s[i].name, names[i]) << i << " " << bytes;
            EXPECT_EQ(s[i].info, i < 3 ? "-" + remark : i == 3 ? remark : "") << i << " " << bytes;
        }
        EXPECT_EQ(s[2].epochs, EpochSystem::hjd);
    }
}

TEST(Catalogue, FaultsNameTheLine) {
    struct Case { std::string text; const char* message; };
    const Case cases[] = {
        {"#EA\nEF Zor 3.0 10 58000.5 1.2 EA type\n", "katalog.dat line 2: the duration \"EA\" is not a number"},
        {"GH Zor 3.0 10 58000.5\n", "katalog.dat line 1: has 4 fields"},
        {"V702Zor .75 10 58000.5 1.2\n", "katalog.dat line 1: has 4 fields"},
        {"A 1 2 3 4\n\nLONELY\n", "katalog.dat line 3: has 1 field,"},
        {"#EA\n  #EB\n", "katalog.dat line 2: has 1 field,"},
        {"A 1 x 3 4\n", "the declination \"x\" is not a number"},
        {"A 1 2 3 nan\n", "the period \"nan\" is not a number"},
        {"A 1 2 3 4 0.1x\n", "the duration \"0.1x\" is not a number"},
        {"A 1 2 3 4\nB \xff 2 3 4\n", "katalog.dat line 2: cannot be decoded as UTF-8 text"},
        {"A 1e999 2 3 4\n", "the right ascension \"1e999\" is not a number"},
    };
    for (const auto& c : cases) {
        std::string message = errorOf(c.text);
        EXPECT_NE(message.find(c.message), std::string::npos) << "got: " << message;
    }
}

}  // namespace
}  // namespace kelvarix
