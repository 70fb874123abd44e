/*
 * Tests the reading of numbers from text in three forms: parseNumber for decimals, its shortcut
 * parsePlainNumber, and parseWhole for integers. The shortcut may decline a text that parseNumber
 * accepts, but a value it does give must be the right one, down to the bits std::from_chars
 * yields.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "common/numbers.h"

namespace kelvarix {
namespace {

TEST(ParseNumber, AcceptsPlainDecimalNumbers) {
    struct Case { const char* text; double value; };
    const Case cases[] = {
        {"48.5", 48.5}, {"  -33.5\t", -33.5}, {"+20", 20}, {".75", 0.75}, {"5.", 5},
        {"1e3", 1000}, {"-2.5E-2", -0.025}, {"0", 0}, {"1e-400", 0}, {"00012", 12},
    };
    for (const auto& c : cases) {
        auto v = parseNumber(c.text);
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_EQ(*v, c.value) << c.text;
        // The common case's shortcut gives the same value or leaves the text
        // to the full reading (an underflow to zero among them).
        if (double plain; parsePlainNumber(c.text, plain)) {
            EXPECT_EQ(plain, c.value) << c.text;
        }
    }
    // Starting from 1 shows that "-0" really stores a value. The sign bit is checked because -0.0
    // == 0.0 holds.
    double plain = 1;
    EXPECT_FALSE(parsePlainNumber("1e-400", plain));
    EXPECT_TRUE(parsePlainNumber("-0", plain));
    EXPECT_TRUE(std::signbit(plain));
}

// Plain decimals are read to from_chars's very bits: short ones of every
// length and place of the point, digits that reach 2^53 and beyond, more
// than 19 digits, leading zeros, and both signs.
TEST(ParsePlainNumber, GivesFromCharsBits) {
    std::mt19937_64 random(20261218);
    std::uniform_int_distribution<int> digitCount(1, 24), digit(0, 9);
    auto fromChars = [](const std::string& text) {
        double value = 0;
        // from_chars takes no leading '+', so the sign is cut off here and applied afterwards,
        // which also turns "-0.0" into a negative zero.
        const bool negative = text.front() == '-';
        const char* first = text.data() + (negative || text.front() == '+' ? 1 : 0);
        std::from_chars(first, text.data() + text.size(), value);
        return negative ? -value : value;
    };
    // Compares bits, since == would take both zeros for equal. A failed ASSERT leaves only this
    // lambda, so the callers' loops go on.
    auto expectSame = [&](const std::string& text) {
        double plain = 0;
        ASSERT_TRUE(parsePlainNumber(text, plain)) << text;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(plain), std::bit_cast<std::uint64_t>(fromChars(text))) << text;
    };
    for (int i = 0; i < 300000; ++i) {
        std::string digits;
        const int count = digitCount(random);
        for (int d = 0; d < count; ++d) digits += static_cast<char>('0' + digit(random));
        // One place more than the digits have means no point at all: three digits draw 0 to 4,
        // where 0 gives ".123", 3 gives "123." and 4 gives "123".
        const auto point = static_cast<std::size_t>(random() % (digits.size() + 2));
        if (point <= digits.size()) digits.insert(point, ".");
        const char* signs[] = {"", "-", "+"};
        expectSame(signs[i % 3] + digits);
    }
    // 9007199254740993 is 2^53 + 1, which no double holds; the tie goes to the even
    // 9007199254740992.
    for (const char* text : {"9007199254740991", "9007199254740992", "9007199254740993", "900719925474099.3",
                             "0.9007199254740993", "1234567890123456789", "12345678901234567890", "0000000000000000000012.5",
                             "-0.0", "0.", ".0", "42358.3741", "0.6310604", "4.35", "0.1", "0.3"})
        expectSame(text);
}

TEST(ParseNumber, RefusesEverythingElse) {
    // Overflow is refused, unlike underflow: 123456789e301 is about 1.2e309, beyond the largest
    // double, though its exponent alone would fit.
    const char* cases[] = {"", "   ", "nan", "inf", "-inf", "Infinity", "0x10", "1_000", "1,5",
                           "1e", "e5", ".", "+", "-", "1.2.3", "12abc", "1e999", "-1e400e",
                           "1 2", "--1", "1e+", "١٢", "123456789e301"};
    double plain = 0;
    for (const char* text : cases) {
        EXPECT_FALSE(parseNumber(text).has_value()) << text;
        EXPECT_FALSE(parsePlainNumber(text, plain)) << text;
    }
}

// Blanks around the number are allowed, but none between sign and digits. "2e1" is refused
// although its value is whole, and so are twenty nines, which exceed 64 bits.
TEST(ParseWhole, ReadsSignedWholeNumbersOnly) {
    EXPECT_EQ(parseWhole(" 20 "), 20);
    EXPECT_EQ(parseWhole("-3"), -3);
    EXPECT_EQ(parseWhole("+05"), 5);
    for (const char* text : {"", " ", "20.5", "2e1", "x", "99999999999999999999", "- 3"})
        EXPECT_FALSE(parseWhole(text).has_value()) << text;
}

}  // namespace
}  // namespace kelvarix
