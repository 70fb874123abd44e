#include "common/format.h"

#include <charconv>
#include <climits>
#include <iterator>

namespace kelvarix {

long long wholeForPrinting(double value) {
    // -2^63 <= value < 2^63 converts exactly after truncation; anything
    // else gets x86-64's "integer indefinite", defined here rather than left
    // to an undefined cast.
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    if (value >= -kLimit && value < kLimit) return static_cast<long long>(value);
    return LLONG_MIN;
}

void appendFixed(std::string& out, double value, int width, int precision) {
    if (!std::isfinite(value)) {
        writeNonFinite(std::back_inserter(out), value, static_cast<std::size_t>(width));
        return;
    }
    // std::to_chars prints printf's digits, and faster than fmt does for a
    // fixed precision.
    char digits[400];  // the widest double with five decimals takes 315
    char* end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, precision).ptr;
    const auto length = static_cast<std::size_t>(end - digits);
    if (length < static_cast<std::size_t>(width)) out.append(static_cast<std::size_t>(width) - length, ' ');
    out.append(digits, length);
}

void appendHoursAndMinutes(std::string& out, double hours) {
    const WholeAndMinutes parts = splitMinutes(hours);
    appendFixed(out, parts.whole, 2, 0);
    out += " h ";
    appendFixed(out, parts.minutes, 5, 2);
    out += " m";
}

std::string hoursAndMinutes(double hours) {
    std::string out;
    appendHoursAndMinutes(out, hours);
    return out;
}

}  // namespace kelvarix
