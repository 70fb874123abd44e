// Big catalogues are read and computed in pieces on all cores: the results
// and the error reported must be those of one plain loop in file order.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "night/night_window.h"
#include "catalogue/catalogue_reader.h"
#include "night/standard_night.h"
#include "night/star_night.h"
#include "common/error.h"
#include "tests/support/owned_stars.h"

namespace kelvarix {
namespace {

// A catalogue of `stars` data lines with every kind of line between them:
// headings (some empty), comments, blank lines, all three line ends, names
// of one and two words, remarks with and without a duration.
std::string mixedCatalogue(int stars) {
    const char* const ends[] = {"\n", "\r\n", "\r"};
    std::string text = "V0 Pre 1.0 2.0 50000.5 1.5\n";  // before the first heading
    for (int i = 1; i < stars; ++i) {
        const std::string end = ends[i % 3];
        if (i % 97 == 0) text += "#EA" + std::to_string(i % 5) + "  " + end;
        if (i % 211 == 0) text += "#" + end;
        if (i % 53 == 0) text += "## comment " + std::to_string(i) + end;
        if (i % 31 == 0) text += "  \t" + end + end;
        std::string name = i % 2 ? "V" + std::to_string(i) + " Cyg" : "GSC" + std::to_string(i);
        text += name + "\t" + std::to_string(i % 24) + ".25  " + std::to_string(i % 90 - 45) + " " +
                std::to_string(40000 + i) + ".125 0." + std::to_string(i % 9 + 1);
        if (i % 7 == 0) text += " 0.1" + std::to_string(i % 10) + " remark  of " + std::to_string(i);
        else if (i % 11 == 0) text += " -alone";
        else if (i % 3 == 0) text += " 0.08";
        text += end;
    }
    return text;
}

void expectSameStars(const Catalogue& got, const Catalogue& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].name, want[i].name);
        EXPECT_EQ(got[i].ra, want[i].ra);
        EXPECT_EQ(got[i].de, want[i].de);
        EXPECT_EQ(got[i].t0, want[i].t0);
        EXPECT_EQ(got[i].p, want[i].p);
        EXPECT_EQ(got[i].dur, want[i].dur);
        EXPECT_EQ(got[i].info, want[i].info);
        EXPECT_EQ(got[i].typ, want[i].typ);
        EXPECT_EQ(got[i].epochs, want[i].epochs);
    }
}

TEST(CatalogueInPieces, AnyPieceSizeReadsTheSameStars) {
    const std::string text = mixedCatalogue(3000);
    const Catalogue whole = readCatalogue(text, "katalog.dat", text.size() + 1);
    ASSERT_EQ(whole.size(), 3000u);
    EXPECT_EQ(whole[0].typ, "");
    EXPECT_EQ(whole[97].typ, "EA2");
    EXPECT_EQ(whole[211].typ, "");
    EXPECT_EQ(whole[7].info, "remark  of 7");
    EXPECT_EQ(whole[11].info, "-alone");
    for (std::size_t bytes : {std::size_t{1}, std::size_t{2}, std::size_t{37}, std::size_t{4096}})
        expectSameStars(readCatalogue(text, "katalog.dat", bytes), whole);
    // Read a window at a time too: a line longer than a window makes one of
    // its own, and a CR LF is never split between two.
    for (std::size_t window : {std::size_t{1}, std::size_t{100}, std::size_t{4097}})
        expectSameStars(readCatalogue(text, "katalog.dat", 64, {}, window), whole);
}

std::string errorOf(const std::string& text, std::size_t pieceBytes) {
    try {
        readCatalogue(text, "katalog.dat", pieceBytes);
    } catch (const Error& e) {
        return e.what();
    }
    return "no error";
}

TEST(CatalogueInPieces, TheFirstFaultInTheFileIsReported) {
    // Lines of 10 to 20 bytes; faults at lines 1001 and 1801, with CR LF
    // line ends in between so that the line count cannot be a byte count.
    std::string text;
    for (int line = 1; line <= 2000; ++line) {
        if (line == 1001) text += "BAD 1.0 2.0 x 1.0\n";
        else if (line == 1801) text += "WORSE 1\n";
        else text += "S" + std::to_string(line) + " 1 2 3 4" + (line % 2 ? "\r\n" : "\n");
    }
    const std::string first = "katalog.dat line 1001: the epoch \"x\" is not a number";
    for (std::size_t bytes : {std::size_t{1}, std::size_t{64}, std::size_t{5000}, text.size()})
        EXPECT_EQ(errorOf(text, bytes), first) << bytes;

    // Undecodable text anywhere wins over a field fault on an earlier line,
    // as the whole file is checked before any line is read.
    std::string undecodable = text + "S\xff 1 2 3 4\n";
    for (std::size_t bytes : {std::size_t{1}, std::size_t{64}, undecodable.size()})
        EXPECT_EQ(errorOf(undecodable, bytes), "katalog.dat line 2001: cannot be decoded as UTF-8 text")
            << bytes;
}

NightWindow workedNight() { return makeNightWindow(2459002.0, 20.0, 12); }

std::vector<OwnedStar> manyStars(int count) {
    std::vector<OwnedStar> stars;
    for (int i = 0; i < count; ++i)
        stars.emplace_back("S" + std::to_string(i), (i * 37) % 360, (i * 13) % 180 - 90,
                           2450000.0 + i * 0.37, 0.2 + (i % 200) * 0.1, (i % 30) / 100.0, "", "EA");
    return stars;
}

// Many ranges of stars on all cores give the minima of a plain loop over
// the stars, in catalogue order.
TEST(NightInPieces, MinimaBetweenAreEachStarsOwnMinimaInsideTheBounds) {
    const Observatory obs{49.0, 20.0, 0.0};
    const NightWindow night = workedNight();
    const Catalogue stars = catalogueOf(manyStars(20000));
    const NightSky sky = makeNightSky(night, obs);
    const double after = night.jd_night - 0.2, before = night.jd_night + 0.3;
    NightMinima expected;
    for (std::size_t i = 0; i < stars.size(); ++i)
        for (const Minimum& m : computeStarNight(stars[i], sky).minima)
            if (m.jd > after && m.jd < before) expected.push_back({i, m.jd, m.alt, m.kind});
    const NightMinima got = minimaBetween(stars, night, obs, after, before);
    ASSERT_EQ(got.size(), expected.size());
    ASSERT_GT(got.size(), 4000u);  // bounds that keep a good share
    for (std::size_t k = 0; k < got.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(got[k].star, expected[k].star);
        EXPECT_EQ(got[k].jd, expected[k].jd);
        EXPECT_EQ(got[k].alt, expected[k].alt);
        EXPECT_EQ(got[k].kind, expected[k].kind);
    }
    // Bounds that are not numbers keep nothing.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(minimaBetween(stars, night, obs, nan, before).empty());
}

TEST(NightInPieces, TheFirstStarWithPeriodZeroIsReported) {
    const Observatory obs{49.0, 20.0, 0.0};
    const NightWindow night = workedNight();
    std::vector<OwnedStar> owned = manyStars(20000);
    owned[17000].p = 0;
    owned[9000].p = 0;
    owned[9001].p = 0;
    const Catalogue stars = catalogueOf(owned);
    try {
        checkMinima(stars);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "star \"S9000\": period is 0");
    }
    // Also when the night list's bounds would keep none of its minima.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    try {
        minimaBetween(stars, night, obs, nan, nan);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "star \"S9000\": period is 0");
    }
}

}  // namespace
}  // namespace kelvarix
