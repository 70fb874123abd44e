#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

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

// Texts are scanned sixteen or eight bytes at a time: a line end or a fault
// is found at every place within a block of either and in the bytes behind
// the last whole one, and bytes that differ from LF, CR or ASCII only in
// their high bit are not taken for them.
TEST(Text, ScansFindEveryPlaceInAWord) {
    for (std::size_t length = 1; length <= 40; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            SCOPED_TRACE("length " + std::to_string(length) + ", at " + std::to_string(at));
            std::string text(length, '\x8a');  // LF with its high bit set
            for (std::size_t i = 0; i < at; ++i) text[i] = i % 2 ? 'x' : '\x8d';  // CR likewise
            for (const char* end : {"\n", "\r", "\r\n"}) {
                std::string t = text.substr(0, at) + end + text.substr(at);
                std::size_t start = 0;
                EXPECT_EQ(nextLine(t, start), std::string_view(t).substr(0, at));
                EXPECT_EQ(start, at + std::string_view(end).size());
            }
            std::string ascii(length, 'a');
            EXPECT_EQ(firstInvalidUtf8(ascii), length);
            ascii[at] = '\xff';
            EXPECT_EQ(firstInvalidUtf8(ascii), at);
            ascii[at] = '\xc3';  // "é", whole unless cut by the end
            if (at + 1 < length) ascii[at + 1] = '\xa9';
            EXPECT_EQ(firstInvalidUtf8(ascii), at + 1 == length ? at : length);
        }
        std::string noEnd(length, '\x8a');
        std::size_t start = 0;
        EXPECT_EQ(nextLine(noEnd, start).size(), length);
    }
}

TEST(Text, WordsEndAtWhiteSpaceAtEveryPlaceInAWord) {
    // Control characters other than white space belong to the word, and so
    // does a byte that differs from a blank only in its high bit.
    const char fillers[] = {'a', '\x01', '\xa0', '\x1f'};
    const char* const gaps[] = {" ", "\t", "  \t ", "\x0b\x0c\r\n", "          ", " \t                 "};
    for (std::size_t length = 1; length <= 20; ++length) {
        for (const char* gap : gaps) {
            for (std::size_t tail = 0; tail <= 9; ++tail) {
                std::string word;
                for (std::size_t i = 0; i < length; ++i) word += fillers[(i * 7 + length) % 4];
                const std::string rest(tail, 'z');
                const std::string line = word + gap + rest;
                std::string_view text = line;
                SCOPED_TRACE(std::to_string(length) + " " + std::to_string(tail));
                EXPECT_EQ(takeWord(text), word);
                EXPECT_EQ(text, rest);
            }
        }
        const std::string alone(length, '\x01');
        std::string_view rest = alone;
        EXPECT_EQ(takeWord(rest), alone);
        EXPECT_TRUE(rest.empty());
    }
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

TEST(Quoted, NeverShowsHalfAC1Control) {
    EXPECT_EQ(quoted("a\xc2\x9b" "b"), "\"a\\xc2\\x9bb\"");
    EXPECT_EQ(quoted("a\xc2\x9b", 8), "\"a...\"");  // both escapes or neither
    EXPECT_EQ(quoted("a\xc2\x9b", 9), "\"a\\xc2\\x9b\"");
}

TEST(TextPieces, ControlsAndBytesNotUtf8AreEscapedWholeCharactersShown) {
    struct Case {
        std::string text;
        TextPiece first;
    };
    const Case cases[] = {
        {"a", {1, false}},
        {" ", {1, false}},
        {"~", {1, false}},
        {std::string(1, '\0'), {1, true}},
        {"\x1f", {1, true}},
        {"\n", {1, true}},
        {"\x7f", {1, true}},
        {"\xc2\x80", {2, true}},  // the first C1 control
        {"\xc2\x9b", {2, true}},  // CSI
        {"\xc2\x9f", {2, true}},  // the last one
        {"\xc2\xa0", {2, false}},  // no-break space, the first character behind them
        {"β", {2, false}},
        {"星", {3, false}},
        {"𝛃", {4, false}},
        {"\x9b", {1, true}},  // a continuation byte alone, CSI in 8-bit terminals
        {"\xff", {1, true}},
        {"\xc0\xaf", {1, true}},      // overlong
        {"\xed\xa0\x80", {1, true}},  // surrogate
        {"\xe6\x98", {1, true}},      // cut short
        {"\xe6\x98x", {1, true}},     // cut short within the text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(quoted(c.text));
        const TextPiece piece = textPieceAt(c.text + "rest", 0);
        EXPECT_EQ(piece.bytes, c.first.bytes);
        EXPECT_EQ(piece.escaped, c.first.escaped);
    }
}

// firstEscapedPiece skips printable ASCII eight bytes at a time: a piece of
// each kind is found, or passed over, at every place in a word and behind
// the last whole one.
TEST(TextPieces, TheFirstEscapedPieceIsFoundAtEveryPlaceInAWord) {
    const std::pair<std::string, bool> pieces[] = {
        {"\x1f", true}, {"\x7f", true}, {"\x80", true}, {"\xc2\x9b", true}, {"\xe6\x98", true},
        {" ", false},   {"~", false},   {"\xc2\xa0", false}, {"星", false},
    };
    for (std::size_t length = 1; length <= 24; ++length) {
        for (std::size_t at = 0; at <= length; ++at) {
            for (const auto& [piece, escaped] : pieces) {
                const std::string text = std::string(at, 'a') + piece + std::string(length - at, 'b');
                SCOPED_TRACE(quoted(text));
                EXPECT_EQ(firstEscapedPiece(text), escaped ? at : text.size());
                EXPECT_EQ(firstEscapedPiece(text, at + piece.size()), text.size());
            }
        }
    }
}

TEST(TextPieces, ACharacterCutByTheEndIsToldFromBytesThatCanNeverBeOne) {
    struct Case {
        std::string text;
        std::size_t unfinished;
    };
    const Case cases[] = {
        {"", 0},          {"a", 0},           {"β", 0},           {"a\xce", 1},
        {"\xc2", 1},      {"a\xe6\x98", 2},    {"\xf0\x9d\x9b", 3}, {"\xf0\x9d\x9b\x83", 0},
        {"\xe0\x80", 0},  // could only go on overlong
        {"\xed\xa0", 0},  // could only go on as a surrogate
        {"\xf4\x90", 0},  // beyond U+10FFFF
        {"\xff", 0},      {"\x9b", 0},        {"\x80\x80\x80", 0}, {"\xce\n", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(unfinishedCharacterAtEnd(c.text), c.unfinished) << quoted(c.text);
}

TEST(FileNamePart, NamesAreEncodedSoThatNoTwoShareAFile) {
    struct Case {
        std::string name, part;
    };
    const Case cases[] = {
        {"RZ Cas", "RZ Cas"},
        {"δ Lib", "δ Lib"},
        {"../x", "..%2Fx"},
        {"a/b\\c", "a%2Fb%5Cc"},
        {"50%", "50%25"},
        {"bell\a esc\x1b[31m", "bell%07 esc%1B[31m"},
        {"csi\xc2\x9b" "31m", "csi%C2%9B31m"},
        {"nbsp\xc2\xa0", "nbsp\xc2\xa0"},
        {"bad\xff\xe6\x98", "bad%FF%E6%98"},
    };
    for (const Case& c : cases) EXPECT_EQ(fileNamePart(c.name), c.part) << quoted(c.name);
}

// For text without C1 controls and bytes that are not UTF-8, each byte is
// encoded as the report files' names always were, one byte at a time.
TEST(FileNamePart, ValidTextWithoutC1ControlsIsEncodedAsBefore) {
    auto byByte = [](std::string_view name) {
        std::string out;
        for (char c : name) {
            const auto byte = static_cast<unsigned char>(c);
            if (c == '/' || c == '\\' || c == '%' || byte < 0x20 || byte == 0x7f)
                out += fmt::format("%{:02X}", byte);
            else
                out += c;
        }
        return out;
    };
    for (int byte = 0; byte < 0x80; ++byte) {
        for (const char* neighbour : {"", "β", "星", "𝛃", "\xc2\xa0", "\xdf\xbf"}) {
            const std::string name = std::string(neighbour) + static_cast<char>(byte) + "x" + neighbour;
            EXPECT_EQ(fileNamePart(name), byByte(name)) << quoted(name);
        }
    }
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
