#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/error.h"
#include "common/text.h"

namespace kelvarix {
namespace {

TEST(Text, LinesEndWithLfCrLfOrCr) {
    auto lines = splitLines("a\nb\r\nc\rd\n\ne");
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[2], "c");
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lineNumberAt("a\r\nb\rc", 5), 3u);
}

TEST(Text, Utf8IsCheckedAndCountedInCharacters) {
    EXPECT_EQ(firstInvalidUtf8("δ Lib β Per"), std::string_view("δ Lib β Per").size());
    EXPECT_EQ(firstInvalidUtf8("\xff"), 0u);
    EXPECT_EQ(firstInvalidUtf8("a\xc0\xaf"), 1u);      // overlong
    EXPECT_EQ(firstInvalidUtf8("\xed\xa0\x80"), 0u);  // surrogate
    EXPECT_EQ(firstInvalidUtf8("ab\xe2\x82"), 2u);     // cut short
    EXPECT_EQ(charCount("δ Lib"), 5u);
    EXPECT_EQ(firstChars("δ Lib β", 3), "δ L");
    EXPECT_EQ(firstChars("δ", 3), "δ");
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

TEST(Text, WordsAreSplitAtRunsOfBlanks) {
    std::string_view rest = "RZ \t Cas  2.8 ";
    EXPECT_EQ(takeWord(rest), "RZ");
    EXPECT_EQ(takeWord(rest), "Cas");
    EXPECT_EQ(rest, "2.8 ");
    EXPECT_EQ(firstWord("  \tkatalog.dat  rest"), "katalog.dat");
    EXPECT_EQ(firstWord(" \t "), "");
}

TEST(LineError, NamesTheFileAndTheLine) {
    EXPECT_STREQ(lineError("conf.dat", 4, "the night length 9e9 hours is longer than a year").what(),
                 "conf.dat line 4: the night length 9e9 hours is longer than a year");
}

}  // namespace
}  // namespace kelvarix
