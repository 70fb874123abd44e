#pragma once
// printf-like formatting in one place. Each conversion takes the next
// argument; a not-a-number double prints as "nan" without a sign, aligned in
// the field width like any other value.
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>

#include "common/error.h"

namespace kelvarix {
namespace detail {

// Formats one value with one conversion such as "%+7.3f".
std::string formatOne(const std::string& field, double value);
std::string formatOne(const std::string& field, long long value);
std::string formatOne(const std::string& field, std::string_view value);

// Finds the next conversion in fmt from pos: appends literal text to out,
// returns the field ("" when the format is used up). "%%" is a literal '%'.
std::string nextField(std::string_view fmt, std::size_t& pos, std::string& out);

inline void formatRest(std::string_view fmt, std::size_t& pos, std::string& out) {
    if (!nextField(fmt, pos, out).empty()) throw Error("internal: format has more fields than values");
}

template <typename T, typename... Rest>
void formatRest(std::string_view fmt, std::size_t& pos, std::string& out, const T& value,
                const Rest&... rest) {
    std::string field = nextField(fmt, pos, out);
    if (field.empty()) throw Error("internal: format has fewer fields than values");
    if constexpr (std::is_floating_point_v<T>) out += formatOne(field, static_cast<double>(value));
    else if constexpr (std::is_integral_v<T>) out += formatOne(field, static_cast<long long>(value));
    else out += formatOne(field, std::string_view(value));
    formatRest(fmt, pos, out, rest...);
}

}  // namespace detail

template <typename... Args>
std::string strf(std::string_view fmt, const Args&... args) {
    std::string out;
    std::size_t pos = 0;
    detail::formatRest(fmt, pos, out, args...);
    return out;
}

// x split into ⌊x⌋ and the minutes (x − ⌊x⌋) × 60, which lie in [0, 60).
struct WholeAndMinutes {
    double whole;
    double minutes;
};
inline WholeAndMinutes splitMinutes(double x) {
    double whole = std::floor(x);
    return {whole, (x - whole) * 60.0};
}

}  // namespace kelvarix
