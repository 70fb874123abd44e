#pragma once
// Compares a computed value with a reference value printed to some number of
// decimals: the value rounded to as many decimals must print the same.
#include <cstdio>
#include <string>

namespace kelvarix::testing {

inline std::string printedLike(double value, const std::string& reference) {
    std::size_t point = reference.find('.');
    int decimals = point == std::string::npos ? 0 : static_cast<int>(reference.size() - point - 1);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

}  // namespace kelvarix::testing

// EXPECT_PRINTED(x, "134.688469"): x printed to the reference's decimals.
#define EXPECT_PRINTED(value, reference) \
    EXPECT_EQ(::kelvarix::testing::printedLike((value), (reference)), (reference))
