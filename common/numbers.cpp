#include "common/numbers.h"

#include <charconv>
#include <cstdint>
#include <system_error>

#include "common/text.h"

namespace kelvarix {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the decimal number at the start of s (0 if there is none) and
// its rough power of ten, which tells an overflow from an underflow.
struct Shape {
    std::size_t length = 0;
    bool hasNonZeroDigit = false;
    long long decimalExponent = 0;  // rough order of magnitude of the value
};

Shape decimalShape(std::string_view s) {
    Shape shape;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t intDigits = 0, fracDigits = 0;
    std::size_t intStart = i;
    long long leading = 0;  // power of ten of the first nonzero digit, before the exponent
    bool seen = false;
    while (i < s.size() && isDigit(s[i])) ++i;
    intDigits = i - intStart;
    for (std::size_t k = intStart; k < i && !seen; ++k)
        if (s[k] != '0') { seen = true; leading = static_cast<long long>(i - k) - 1; }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) {
            ++fracDigits;
            if (s[i] != '0' && !seen) { seen = true; leading = -static_cast<long long>(fracDigits); }
            ++i;
        }
    }
    if (intDigits + fracDigits == 0) return shape;
    long long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        bool negative = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) negative = s[j++] == '-';
        std::size_t digitsStart = j;
        while (j < s.size() && isDigit(s[j])) {
            if (exponent < 100000000) exponent = exponent * 10 + (s[j] - '0');
            ++j;
        }
        if (j == digitsStart) return shape;  // "1e" is not a number
        if (negative) exponent = -exponent;
        i = j;
    }
    shape.length = i;
    shape.hasNonZeroDigit = seen;
    shape.decimalExponent = exponent + leading;
    return shape;
}

// The value of digits with at most one point and at most 19 digits that,
// read as one whole number, stay below 2^53: that number and the power of
// ten of its decimals are both exact doubles, so their quotient is the
// correctly rounded value, from_chars's to the last bit (Clinger's fast
// path). False for text of any other form. Catalogue numbers mostly are of
// this form, and from_chars took a fifth of reading a catalogue.
bool parseShortDecimal(std::string_view body, double& value) {
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9,
                                              1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19};
    constexpr int kMostDigits = 19;  // below 10^19 < 2^64: no overflow
    std::uint64_t whole = 0;
    int digits = 0;
    int decimals = -1;  // digits behind the point, -1 before one
    for (const char c : body) {
        if (isDigit(c)) {
            if (++digits > kMostDigits) return false;
            whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
            if (decimals >= 0) ++decimals;
        } else if (c == '.' && decimals < 0) {
            decimals = 0;
        } else {
            return false;
        }
    }
    if (digits == 0 || whole >= (std::uint64_t{1} << 53)) return false;
    value = static_cast<double>(whole) / kPowersOfTen[decimals < 0 ? 0 : decimals];
    return true;
}

}  // namespace

bool parsePlainNumber(std::string_view text, double& value) {
    const std::string_view s = trim(text);
    if (s.empty()) return false;
    // Digits (or a point) first rule out the words from_chars takes ("inf",
    // "nan"), so text it reads whole, in range, is a number as plain decimal
    // notation means it.
    const bool hasSign = s.front() == '-' || s.front() == '+';
    const std::string_view body = hasSign ? s.substr(1) : s;
    if (body.empty() || !(isDigit(body.front()) || body.front() == '.')) return false;
    double read = 0.0;
    if (!parseShortDecimal(body, read)) {
        auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), read, std::chars_format::general);
        if (ec != std::errc() || end != body.data() + body.size()) return false;
    }
    value = s.front() == '-' ? -read : read;
    return true;
}

std::optional<double> parseNumber(std::string_view text) {
    if (double value; parsePlainNumber(text, value)) return value;
    const std::string_view s = trim(text);
    if (s.empty()) return std::nullopt;
    Shape shape = decimalShape(s);
    if (shape.length == 0 || shape.length != s.size()) return std::nullopt;
    // from_chars takes no leading '+'.
    std::string_view body = s;
    bool negative = false;
    if (body.front() == '+' || body.front() == '-') {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    double value = 0.0;
    auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value,
                                     std::chars_format::general);
    if (end != body.data() + body.size()) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // Too small to hold is zero; too large to hold is not a number.
        if (shape.hasNonZeroDigit && shape.decimalExponent >= 0) return std::nullopt;
        value = 0.0;
    } else if (ec != std::errc()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::optional<long long> parseWhole(std::string_view text) {
    std::string_view s = trim(text);
    if (s.empty()) return std::nullopt;
    bool negative = false;
    if (s.front() == '+' || s.front() == '-') {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty() || !isDigit(s.front())) return std::nullopt;
    unsigned long long magnitude = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    constexpr unsigned long long limit = 9223372036854775807ULL;
    if (magnitude > limit + (negative ? 1 : 0)) return std::nullopt;
    if (negative) return magnitude == limit + 1 ? (-9223372036854775807LL - 1)
                                                : -static_cast<long long>(magnitude);
    return static_cast<long long>(magnitude);
}

}  // namespace kelvarix
