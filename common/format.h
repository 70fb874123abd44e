#pragma once
// Formatting in one place, with fmt: every format string is checked when the
// program is compiled, and the printed text is what printf's conversions of
// the same widths, flags and precisions print.
//
// A double is always printed through Num, never as a bare double, so that
// all doubles follow one rule: a value that is not a number prints as "nan"
// without a sign (whatever its sign bit and a '+' flag), and it and the
// infinities align in the field width like any other value. Text fields
// take no width here: fmt counts some characters as two columns, the
// reports count characters (see padRight).
#include <cmath>
#include <cstddef>
#include <string>

#include <fmt/format.h>

namespace kelvarix {

// A double to format. Its field is "{:[<|>][+][width][.precision]type}" with
// type f (fixed, as printf's %f), g (as printf's %g, the same digits and
// exponents), d (the value truncated to a whole number, as a cast to long
// long on x86-64 gives it: out of that range, infinite included, it prints
// as -9223372036854775808) or none (fmt's shortest text that reads back as
// the same double). Numbers align right unless '<' is given.
struct Num {
    double value;
};

// Writes the text of a value that is not finite, padded with spaces to
// `width` characters: on the left, or on the right when `left`. A value
// that is not a number is "nan" whatever its sign; an infinity is "inf" or
// "-inf", "+inf" with `plus` (a '+' flag). fmt itself would write "+nan" or
// "-nan" and would align both to the left.
template <typename Out>
Out writeNonFinite(Out out, double value, std::size_t width, bool left = false, bool plus = false) {
    const char* text = std::isnan(value) ? "nan" : value < 0 ? "-inf" : plus ? "+inf" : "inf";
    const std::size_t length = std::char_traits<char>::length(text);
    const std::size_t pad = width > length ? width - length : 0;
    if (!left)
        for (std::size_t i = 0; i < pad; ++i) *out++ = ' ';
    for (const char* c = text; *c; ++c) *out++ = *c;
    if (left)
        for (std::size_t i = 0; i < pad; ++i) *out++ = ' ';
    return out;
}

// The whole number a d field of Num prints for a value that is a number.
long long wholeForPrinting(double value);

// Appends `value` as "{:<width>.<precision>f}" prints Num{value}, without a
// temporary string: for loops that print millions of numbers. `width` is a
// count of characters (0: no padding), `precision` of decimals (at most 60).
void appendFixed(std::string& out, double value, int width, int precision);

// The most characters appendFixed's text takes beyond its padding: the
// widest double has 309 digits before the point.
inline constexpr std::size_t kMostFixedChars = 400;

// The same text written at `to`, which has room for kMostFixedChars and
// `width`; returns its end. For lines made of several numbers, which are
// put together first and then appended at once.
char* writeFixed(char* to, double value, int width, int precision);

// x split into ⌊x⌋ and the minutes (x − ⌊x⌋) × 60, which lie in [0, 60)
// before rounding. A whole part of minus zero comes out as plus zero, so a
// '+' field shows it as "+0".
struct WholeAndMinutes {
    double whole;
    double minutes;
};
inline WholeAndMinutes splitMinutes(double x) {
    double whole = std::floor(x);
    return {whole + 0.0, (x - whole) * 60.0};
}

// Hours (any double, NaN included) as whole hours and minutes of time,
// "{:2.0f} h {:5.2f} m" of splitMinutes(hours): "18 h 29.86 m". Minutes
// that round to 60 stay beside the unchanged hour ("22 h 60.00 m").
void appendHoursAndMinutes(std::string& out, double hours);
// The same written at `to`, which has room for 2 · kMostFixedChars + 6.
char* writeHoursAndMinutes(char* to, double hours);
std::string hoursAndMinutes(double hours);

}  // namespace kelvarix

template <>
struct fmt::formatter<kelvarix::Num> {
    fmt::formatter<double> real;
    fmt::formatter<long long> whole;
    std::size_t width = 0;
    bool left = false;
    bool plus = false;
    bool integer = false;

    // Reads alignment, sign, width and type for the values that are not
    // finite and for the d type; fmt's own formatter checks and keeps the
    // rest.
    constexpr auto parse(fmt::format_parse_context& ctx) -> fmt::format_parse_context::iterator {
        auto p = ctx.begin();
        const auto end = ctx.end();
        if (p != end && (*p == '<' || *p == '>')) left = *p++ == '<';
        if (p != end && *p == '+') {
            plus = true;
            ++p;
        }
        while (p != end && *p >= '0' && *p <= '9') width = width * 10 + static_cast<std::size_t>(*p++ - '0');
        if (p != end && *p == '.') {
            ++p;
            while (p != end && *p >= '0' && *p <= '9') ++p;
        }
        const char type = p != end && *p != '}' ? *p++ : '\0';
        if (type != 'f' && type != 'g' && type != 'd' && type != '\0')
            throw fmt::format_error("a Num field is [<|>][+][width][.precision] then f, g, d or nothing");
        if (p != end && *p != '}') throw fmt::format_error("a Num field ends after its type");
        integer = type == 'd';
        return integer ? whole.parse(ctx) : real.parse(ctx);
    }

    template <typename FormatContext>
    auto format(kelvarix::Num n, FormatContext& ctx) const -> decltype(ctx.out()) {
        if (std::isnan(n.value) || (!integer && std::isinf(n.value)))
            return kelvarix::writeNonFinite(ctx.out(), n.value, width, left, plus);
        if (integer) return whole.format(kelvarix::wholeForPrinting(n.value), ctx);
        return real.format(n.value, ctx);
    }
};
