#pragma once
// Reading numbers typed by the user or written in files. Only plain decimal
// notation counts: optional sign, digits with an optional point, optional
// exponent, white space around allowed. No nan, inf, hex, digit separators,
// and no value beyond the range of a double.
#include <optional>
#include <string_view>

namespace kelvarix {

std::optional<double> parseNumber(std::string_view text);

// parseNumber's common case, digits read whole and in range, for code that
// reads millions of numbers: true with parseNumber's value, or false when
// the text needs parseNumber's full reading (which may still find a number).
// Takes no std::optional: returning one through memory stalls the caller.
bool parsePlainNumber(std::string_view text, double& value);

// A whole decimal number (optional sign, digits only), white space around
// allowed. Values beyond the range of long long are not numbers.
std::optional<long long> parseWhole(std::string_view text);

}  // namespace kelvarix
