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

TEST(Text, LinesEndWithLfCrLfOrCr) {
    auto lines = splitLines("a\nb\r\nc\rd\n\ne");
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[2], "c");
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lineNumberAt("a\r\nb\rc", 5), 3u);
}

TEST(Text, Utf8IsCheckedAndCountedInCharacters) {
    EXPECT_TRUE(isValidUtf8("δ Lib β Per"));
    EXPECT_FALSE(isValidUtf8("\xff"));
    EXPECT_FALSE(isValidUtf8("\xc0\xaf"));          // overlong
    EXPECT_FALSE(isValidUtf8("\xed\xa0\x80"));      // surrogate
    EXPECT_FALSE(isValidUtf8("ab\xe2\x82"));        // cut short
    EXPECT_EQ(firstInvalidUtf8("ab\xe2\x82"), 2u);
    EXPECT_EQ(charCount("δ Lib"), 5u);
    EXPECT_EQ(padRight("δ Lib", 10), "δ Lib     ");
    EXPECT_EQ(padRight("V1143 Cygni", 10), "V1143 Cygni");
}

TEST(Quoted, KeepsMessagesOnOneReadableLine) {
    EXPECT_EQ(quoted("RZ Cas"), "\"RZ Cas\"");
    EXPECT_EQ(quoted("a\x1b[31m\tb"), "\"a\\x1b[31m\\x09b\"");
    EXPECT_EQ(quoted(std::string(200, 'x'), 5), "\"xxxxx...\"");
    EXPECT_EQ(quoted("δδδδδδ", 3), "\"δδδ...\"");
    EXPECT_EQ(quoted("δδδ", 3), "\"δδδ\"");
}

TEST(Quoted, EscapesCountTowardsTheLimit) {
    EXPECT_EQ(quoted(std::string(100, '\0'), 10), "\"\\x00\\x00...\"");
    EXPECT_EQ(quoted("ab\x01", 6), "\"ab\\x01\"");
    EXPECT_EQ(quoted(std::string(50, '\xa5'), 9), "\"\\xa5\\xa5...\"");
    EXPECT_EQ(quoted("δ\xff", 9), "\"δ\\xff\"");
}

}  // namespace
}  // namespace kelvarix
