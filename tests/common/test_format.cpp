#include <gtest/gtest.h>

#include <cmath>

#include "common/format.h"
#include "common/text.h"

namespace kelvarix {
namespace {

TEST(Strf, FormatsLikePrintf) {
    EXPECT_EQ(strf("%+7.3f|%+3.0f|%5.2f", 49.0, 49.0, 0.0), "+49.000|+49| 0.00");
    EXPECT_EQ(strf("%2d.%2d.%4d", 1, 6, 2020), " 1. 6.2020");
    EXPECT_EQ(strf("%.5f", 2458855.364583), "2458855.36458");
    EXPECT_EQ(strf("100%% %s", "done"), "100% done");
}

TEST(Strf, NotANumberPrintsWithoutSignAlignedInItsField) {
    EXPECT_EQ(strf("%2.0f h %5.2f m", NAN, NAN), "nan h   nan m");
    EXPECT_EQ(strf("%+8.3f", -NAN), "     nan");
    EXPECT_EQ(strf("%-6.1f|", NAN), "nan   |");
}

TEST(Strf, TextFieldsCountCharacters) {
    EXPECT_EQ(strf("%-6s|", "δ Lib"), "δ Lib |");
}

TEST(SplitMinutes, TakesTheFloorAlsoForNegativeValues) {
    auto [whole, minutes] = splitMinutes(-33.5);
    EXPECT_EQ(whole, -34);
    EXPECT_EQ(minutes, 30);
    EXPECT_EQ(strf("%5.2f", splitMinutes(48.99999).minutes), "60.00");
}

}  // namespace
}  // namespace kelvarix
