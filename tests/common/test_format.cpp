/*
 * Compares numbers turned into text with references. Num fields must match what snprintf writes,
 * appendFixed must match Num's own fields and then std::to_chars digit for digit, and
 * hoursAndMinutes must give texts written out in full. NaN and whole-number fields have fixed
 * expectations of their own. The tests share the two special values and printfText and do not
 * depend on their order.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "common/format.h"

namespace kelvarix {
namespace {

const double kNan = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

std::string printfText(const char* format, double value) {
    // The widest text asked for is the largest double under %.5f: 309 digits, a point and 5
    // decimals, so 512 bytes hold it uncut. The format must take exactly one double.
    char text[512];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

TEST(Num, FieldsPrintWhatPrintfPrints) {
    struct Field {
        const char* printf;
        const char* fmt;
    };
    const Field fields[] = {{"%+7.3f", "{:+7.3f}"}, {"%+4.0f", "{:+4.0f}"}, {"%2.0f", "{:2.0f}"},
                            {"%5.2f", "{:5.2f}"},   {"%.5f", "{:.5f}"},     {"%g", "{:g}"},
                            {"%.6g", "{:.6g}"},     {"%.12g", "{:.12g}"},   {"%-9.1f", "{:<9.1f}"}};
    // Halves go to the even neighbour: 2.5 without decimals gives 2, and 0.125 with two gives
    // 0.12. 999999.5 under %g rounds up to a seventh digit and so turns into 1e+06.
    const double values[] = {0.0,    -0.0,   0.5,    2.5,    0.125,    -0.4,           59.995, 49.0,
                             1e-12,  1e-300, 5e-324, 100000, 1e6,      999999.5,       0.0001, 1.5e-5,
                             1e308,  kInf,   -kInf,  123456789, 2458855.364583, 1.7976931348623157e308};
    for (const Field& f : fields)
        for (double v : values)
            EXPECT_EQ(fmt::format(fmt::runtime(f.fmt), Num{v}), printfText(f.printf, v))
                << f.printf << " " << v;
}

TEST(Num, NotANumberPrintsWithoutSignAlignedInItsField) {
    struct Case {
        std::string text, expected;
    };
    // A negated NaN carries a sign bit that must not show, nor may '+' add a sign. Padding still
    // applies: a width of 8 gives five blanks and nan, while a width of 2 is outgrown by the three
    // letters.
    const Case cases[] = {
        {fmt::format("{:2.0f} h {:5.2f} m", Num{kNan}, Num{kNan}), "nan h   nan m"},
        {fmt::format("{:+8.3f}", Num{-kNan}), "     nan"},
        {fmt::format("{:<6.1f}|", Num{kNan}), "nan   |"},
        {fmt::format("{:+g} {:.12g}", Num{kNan}, Num{-kNan}), "nan nan"},
        {fmt::format("{:3d}|{:<5d}|{:d}", Num{-kNan}, Num{kNan}, Num{kNan}), "nan|nan  |nan"},
        {hoursAndMinutes(-kNan), "nan h   nan m"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(Num, WholeFieldsTruncateAsACastToLongLong) {
    struct Case {
        double value;
        std::string expected;
    };
    // The fraction is dropped towards zero, so -2.7 gives -2, and -0.0 loses its sign. 9.2e18
    // still lies below 2^63, about 9.223e18; 9.3e18 does not.
    const Case cases[] = {
        {-0.0, " 0"},
        {2.7, " 2"},
        {-2.7, "-2"},
        {-9223372036854775808.0, "-9223372036854775808"},
        {9.2e18, "9200000000000000000"},
        {9.3e18, "-9223372036854775808"},  // beyond long long, as x86-64 converts
        {-1e300, "-9223372036854775808"},
        {kInf, "-9223372036854775808"},
    };
    for (const Case& c : cases) EXPECT_EQ(fmt::format("{:2d}", Num{c.value}), c.expected) << c.value;
}

TEST(AppendFixed, PrintsWhatTheFixedFieldPrints) {
    const double values[] = {0.0,    -0.0,           0.5,  1.5,  2.5,   0.125, 59.995,
                             -33.25, 2458855.364583, 1e300, kInf, -kInf, kNan,  -kNan};
    for (double v : values) {
        std::string out;
        appendFixed(out, v, 2, 0);
        out += '|';
        appendFixed(out, v, 5, 2);
        out += '|';
        appendFixed(out, v, 0, 5);
        out += '|';
        appendFixed(out, v, 450, 1);  // padding wider than the widest number
        EXPECT_EQ(out, fmt::format("{:2.0f}|{:5.2f}|{:.5f}|{:450.1f}", Num{v}, Num{v}, Num{v}, Num{v})) << v;
    }
}

// appendFixed takes a shortcut for most values; std::to_chars, printf's
// digits, is the reference for every value and precision, halves to even
// included.
TEST(AppendFixed, DigitsAreThoseOfToCharsForEveryPrecision) {
    std::mt19937_64 random(18122026);
    std::vector<double> values;
    for (int i = 0; i < 200000; ++i) {
        // Magnitudes from 1e-12 to 1e16, beyond the shortcut at the top.
        const double exponent = std::uniform_real_distribution<double>(-12, 16)(random);
        values.push_back((i % 2 ? -1 : 1) * std::pow(10.0, exponent));
        // The shift clears the sign bit and the top exponent bit, so the value stays below 2 and
        // is never infinite or NaN.
        values.push_back(std::bit_cast<double>(random() >> 2));  // any bits of a positive double
    }
    for (int precision = 0; precision <= 10; ++precision) {
        // An exact half at the last decimal: an odd number over 2^(precision+1).
        for (int i = 0; i < 20000; ++i) {
            // Times 10^precision such a number ends in exactly .5: for precision 2, 1/8 is 12.5
            // hundredths and goes to 0.12. The odd number has at most 41 bits, so the double is
            // exact, and its neighbours must round to their own side.
            const double half = std::ldexp(static_cast<double>(2 * (random() >> 24) + 1), -(precision + 1));
            for (double v : {half, -half, std::nextafter(half, 0.0), std::nextafter(half, kInf)})
                values.push_back(v);
        }
    }
    for (double v : {0.0, -0.0, 5e-324, -5e-324, 0.5, 4503599627370495.5, 4503599627370496.0, 1e15, 2459002.276625})
        values.push_back(v);
    for (int precision = 0; precision <= 10; ++precision) {
        for (double v : values) {
            std::string out;
            appendFixed(out, v, 0, precision);
            char expected[400];
            char* end = std::to_chars(expected, expected + sizeof expected, v, std::chars_format::fixed, precision).ptr;
            ASSERT_EQ(out, std::string_view(expected, static_cast<std::size_t>(end - expected)))
                << std::hexfloat << v << " precision " << precision;
        }
    }
}

TEST(HoursAndMinutes, WholeHoursByTheFloorAndTheMinutesBesideThem) {
    struct Case {
        double hours;
        std::string expected;
    };
    // 18.497723 has the floor 18, and the remaining 0.497723 times 60 gives 29.86. For -0.5 the
    // floor is -1, which leaves 30 minutes above it.
    const Case cases[] = {
        {18.497723, "18 h 29.86 m"},
        {2.0, " 2 h  0.00 m"},
        {22.99999, "22 h 60.00 m"},  // minutes that round to 60 keep their hour
        {-0.0, " 0 h  0.00 m"},      // a whole part of minus zero shows as 0
        {-0.5, "-1 h 30.00 m"},
        {123.25, "123 h 15.00 m"},
        {kInf, "inf h   nan m"},
    };
    for (const Case& c : cases) EXPECT_EQ(hoursAndMinutes(c.hours), c.expected) << c.hours;
    // The '+' field makes the sign of a zero visible; a comparison by == would not.
    EXPECT_EQ(fmt::format("{:+3.0f}", Num{splitMinutes(-0.0).whole}), " +0");
}

}  // namespace
}  // namespace kelvarix
