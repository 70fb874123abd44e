#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/catalogue_reader.h"

namespace kelvarix {
namespace {


// Texts of every length class of the store's length prefix (one to four
// bytes), empty remarks and headings, and runs under one heading and epochs
// broken by either: each star reads back as it went in.
TEST(CatalogueStore, GivesBackEveryStarAsItWentIn) {
    std::vector<std::string> texts;
    for (std::size_t length : {0, 1, 127, 128, 16383, 16384, 3000000}) texts.push_back(std::string(length, 'n'));
    std::vector<Star> stars;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string& heading = i < 3 ? texts[0] : texts[4];
        const EpochSystem epochs = i == 2 ? EpochSystem::hjd : EpochSystem::jd;
        stars.emplace_back(texts[i], i * 10.0, -double(i), 2450000.5 + i, 0.25 * (i + 1), 0.01 * i,
                           texts[texts.size() - 1 - i], heading, epochs);
    }
    const Catalogue catalogue(stars);
    ASSERT_EQ(catalogue.size(), stars.size());
    std::size_t i = 0;
    for (const Star& got : catalogue) {
        const Star& want = stars[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(got.name, want.name);
        EXPECT_EQ(catalogue.name(i), want.name);
        EXPECT_EQ(got.info, want.info);
        EXPECT_EQ(got.typ, want.typ);
        EXPECT_EQ(got.epochs, want.epochs);
        EXPECT_EQ(got.ra, want.ra);
        EXPECT_EQ(got.de, want.de);
        EXPECT_EQ(got.t0, want.t0);
        EXPECT_EQ(got.p, want.p);
        EXPECT_EQ(got.dur, want.dur);
        ++i;
    }
    EXPECT_EQ(i, stars.size());
    const StarList tail = StarList(catalogue).subspan(4, 3);
    ASSERT_EQ(tail.size(), 3u);
    EXPECT_EQ(tail[0].name, texts[4]);
    EXPECT_EQ(tail.name(2), texts[6]);
}

// More stars than one block of records holds, read from a text: the last
// block's stars are where they belong.
TEST(CatalogueStore, StarsBeyondTheFirstBlockOfRecords) {
    std::string text = "#EA\n";
    const std::size_t count = 300000;
    for (std::size_t i = 0; i < count; ++i) text += "S" + std::to_string(i) + " 1 2 3 4\n";
    const Catalogue catalogue = readCatalogue(text, "k", 4096, {}, 1 << 20);
    ASSERT_EQ(catalogue.size(), count);
    for (std::size_t i : {std::size_t{0}, std::size_t{131071}, std::size_t{131072}, count - 1}) {
        EXPECT_EQ(catalogue.name(i), "S" + std::to_string(i));
        EXPECT_EQ(catalogue[i].typ, "EA");
        EXPECT_EQ(catalogue[i].p, 4.0);
    }
}

}  // namespace
}  // namespace kelvarix
