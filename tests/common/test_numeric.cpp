#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "common/numeric.h"

namespace kelvarix {
namespace {

std::uint64_t bits(double x) { return std::bit_cast<std::uint64_t>(x); }

// fastFmod must give the C library's result to the last bit, sign of a zero
// and NaN included, for every kind of operand: sidereal angles of any date,
// exact multiples and their neighbours (where the rounded quotient is one
// off), negative and tiny values, and the special values.
TEST(FastFmod, GivesTheCLibrarysBitsEverywhere) {
    std::mt19937_64 random(20261218);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-30, 60);
    const double divisors[] = {360.0, 1.0, 0.5, 24.0, 2 * 3.14159265358979323846, 0.1, -360.0, 1e-300, 3e10};
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto expectSame = [](double x, double d) {
        ASSERT_EQ(bits(fastFmod(x, d)), bits(std::fmod(x, d))) << x << " mod " << d;
    };
    for (double d : divisors) {
        for (int i = 0; i < 200000; ++i) expectSame(std::ldexp(unit(random), exponent(random)), d);
        for (double k : {1.0, 2.0, 3.0, 7.0, 1e6, 2451545.0, 0x1p51, 0x1p52, 0x1p53, 1e300}) {
            for (double x : {k * d, -k * d}) {
                expectSame(x, d);
                expectSame(std::nextafter(x, inf), d);
                expectSame(std::nextafter(x, -inf), d);
            }
        }
        for (double x : {0.0, -0.0, 5e-324, -5e-324, inf, -inf, nan}) expectSame(x, d);
    }
    for (double x : {1.0, -2.5, 0.0}) {
        EXPECT_TRUE(std::isnan(fastFmod(x, 0.0)));
        expectSame(x, inf);
        EXPECT_TRUE(std::isnan(fastFmod(x, nan)));
    }
}

// roundHalfEven must give std::nearbyint's bits for values of every size,
// exact halves and their neighbours, both zeros, the edge at 2^52 where every
// double becomes whole, and the special values.
TEST(RoundHalfEven, GivesNearbyintsBitsEverywhere) {
    std::mt19937_64 random(20261219);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-1080, 1030);
    const double inf = std::numeric_limits<double>::infinity();
    auto expectSame = [](double x) { ASSERT_EQ(bits(roundHalfEven(x)), bits(std::nearbyint(x))) << x; };
    for (int i = 0; i < 1000000; ++i) expectSame(std::ldexp(unit(random), exponent(random) % 60));
    for (int i = 0; i < 200000; ++i) expectSame(std::ldexp(unit(random), exponent(random)));
    for (double whole : {0.0, 1.0, 2.0, 3.0, 19.0, 20.0, 2458548.0, 0x1p51 - 1, 0x1p51, 0x1p52 - 1, 0x1p52, 0x1p53}) {
        for (double x : {whole, whole + 0.5, -whole, -whole - 0.5}) {
            expectSame(x);
            expectSame(std::nextafter(x, inf));
            expectSame(std::nextafter(x, -inf));
        }
    }
    for (double x : {0.0, -0.0, 5e-324, -5e-324, 0.49999999999999994, -0.49999999999999994, inf, -inf})
        expectSame(x);
    EXPECT_TRUE(std::isnan(roundHalfEven(std::numeric_limits<double>::quiet_NaN())));
}

// rem's result takes the divisor's sign (so a longitude of -80.5 is
// 279.5), and a tiny negative value, whose fmod + 360 rounds to 360, comes
// out below the divisor.
TEST(Rem, TakesTheSignOfTheDivisor) {
    struct Case {
        double x, d, expected;
    };
    const Case cases[] = {{-80.5, 360, 279.5}, {-3.5, 1, 0.5}, {720, 360, 0}, {-720, 360, 0}};
    for (const Case& c : cases) EXPECT_EQ(rem(c.x, c.d), c.expected) << c.x << " mod " << c.d;
    EXPECT_LT(rem(-1e-20, 360), 360);
    EXPECT_TRUE(std::isnan(rem(std::numeric_limits<double>::quiet_NaN(), 360)));
}

}  // namespace
}  // namespace kelvarix
