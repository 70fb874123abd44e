#include "common/format.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>

namespace kelvarix {

long long wholeForPrinting(double value) {
    // -2^63 <= value < 2^63 converts exactly after truncation; anything
    // else gets x86-64's "integer indefinite", defined here rather than left
    // to an undefined cast.
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    if (value >= -kLimit && value < kLimit) return static_cast<long long>(value);
    return LLONG_MIN;
}

namespace {

constexpr int kMostShortcutDecimals = 9;
constexpr std::uint64_t kPowersOfTen[kMostShortcutDecimals + 1] = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

// printf's fixed digits of a finite value whose scaled magnitude
// |value| · 10^precision lies below 2^52, as most printed values do, without
// std::to_chars's general algorithm (a night list prints three numbers a
// line: ten million stars' lines took 190 ms with it, 135 ms with this);
// returns the end of the digits, or nullptr when the value is beyond the
// shortcut. The scaled value is rounded to a whole number as printf rounds:
// to the nearest, halves to even, judged on the exact product, whose
// rounding error fma gives.
char* fixedDigits(char* to, double value, int precision) {
    if (precision < 0 || precision > kMostShortcutDecimals) return nullptr;
    const std::uint64_t unit = kPowersOfTen[precision];
    const auto scale = static_cast<double>(unit);  // exact
    const double magnitude = std::fabs(value);
    const double scaled = magnitude * scale;
    if (!(scaled < 4503599627370496.0)) return nullptr;  // 2^52: a fraction still has bits to spare
    const double error = std::fma(magnitude, scale, -scaled);  // exactly magnitude · scale − scaled
    const double whole = std::floor(scaled);
    // The fraction is exact below 2^52, and so is fraction − 1/2 wherever
    // its sign could tell; the sum's rounding keeps the exact sign.
    const double aboveHalf = (scaled - whole - 0.5) + error;
    auto digits = static_cast<std::uint64_t>(whole);
    if (aboveHalf > 0 || (aboveHalf == 0 && digits % 2 != 0)) ++digits;
    if (std::signbit(value)) *to++ = '-';
    to = std::to_chars(to, to + 20, digits / unit).ptr;
    if (precision == 0) return to;
    *to++ = '.';
    std::uint64_t fraction = digits % unit;
    for (int i = precision - 1; i >= 0; --i) {
        to[i] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    return to + precision;
}

}  // namespace

char* writeFixed(char* to, double value, int width, int precision) {
    if (!std::isfinite(value)) return writeNonFinite(to, value, static_cast<std::size_t>(width));
    // std::to_chars prints printf's digits, and faster than fmt does for a
    // fixed precision.
    char digits[kMostFixedChars];
    char* end = fixedDigits(digits, value, precision);
    if (!end) end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, precision).ptr;
    const auto length = static_cast<std::size_t>(end - digits);
    if (length < static_cast<std::size_t>(width)) to = std::fill_n(to, static_cast<std::size_t>(width) - length, ' ');
    return std::copy(digits, end, to);
}

void appendFixed(std::string& out, double value, int width, int precision) {
    // Padding beyond the widest text goes first, so that the rest fits.
    constexpr int kMost = static_cast<int>(kMostFixedChars);
    if (width > kMost) {
        out.append(static_cast<std::size_t>(width - kMost), ' ');
        width = kMost;
    }
    char text[kMostFixedChars];
    out.append(text, writeFixed(text, value, width, precision));
}

char* writeHoursAndMinutes(char* to, double hours) {
    const WholeAndMinutes parts = splitMinutes(hours);
    to = writeFixed(to, parts.whole, 2, 0);
    to = std::copy_n(" h ", 3, to);
    to = writeFixed(to, parts.minutes, 5, 2);
    return std::copy_n(" m", 2, to);
}

void appendHoursAndMinutes(std::string& out, double hours) {
    char text[2 * kMostFixedChars + 6];
    out.append(text, writeHoursAndMinutes(text, hours));
}

std::string hoursAndMinutes(double hours) {
    std::string out;
    appendHoursAndMinutes(out, hours);
    return out;
}

}  // namespace kelvarix
