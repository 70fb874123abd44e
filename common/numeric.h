#pragma once
// Small arithmetic rules used throughout: remainders that take the sign of
// the divisor and rounding of halves to the even neighbour.
#include <cfloat>
#include <cmath>
#include <limits>

// fastFmod and roundHalfEven rely on IEEE 754 doubles, each operation rounded
// once to nearest with ties to even, and on the compiler keeping the
// operations as written: roundHalfEven's x + 2^52 - 2^52 is only a rounding
// if the sum is rounded to a double, and only to the nearest if the hardware
// rounds that way. What the compiler can tell at build time is checked here.
//
// Flags that license changes to the arithmetic. GCC names each part of
// -ffast-math; clang names only -ffast-math and -ffinite-math-only, so under
// clang -fassociative-math, -fno-signed-zeros and -frounding-math alone go
// unseen. -freciprocal-math is harmless: fastFmod checks its quotient.
#if defined(__FAST_MATH__)
#error "common/numeric.h needs IEEE arithmetic kept as written: build without -ffast-math"
#endif
#if defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__
#error "common/numeric.h tests for NaN and infinities: build without -ffinite-math-only"
#endif
#if defined(__ASSOCIATIVE_MATH__)
#error "common/numeric.h rounds by adding and subtracting 2^52: build without -fassociative-math"
#endif
#if defined(__NO_SIGNED_ZEROS__)
#error "common/numeric.h keeps the sign of zeros: build without -fno-signed-zeros"
#endif
// GCC defines __ROUNDING_MATH__ for -frounding-math, the promise that the
// program runs in other rounding modes than to-nearest; halves would then
// not go to the even neighbour.
#if defined(__ROUNDING_MATH__)
#error "common/numeric.h needs rounding to nearest: build without -frounding-math"
#endif
// x87 arithmetic (i386 without SSE2, or -mfpmath=387) keeps 64-bit
// fractions, so x + 2^52 would keep the fraction it is meant to drop. 0 and
// 1 both evaluate double operations in double; -1 is "cannot say".
#if !defined(FLT_EVAL_METHOD) || (FLT_EVAL_METHOD != 0 && FLT_EVAL_METHOD != 1)
#error "common/numeric.h needs double operations evaluated in double (FLT_EVAL_METHOD 0 or 1), e.g. SSE2"
#endif
static_assert(std::numeric_limits<double>::is_iec559 && std::numeric_limits<double>::digits == 53,
              "common/numeric.h needs IEEE 754 binary64 doubles");
// This states the default mode only. The mode in force when the functions run
// is not known at build time: FLT_ROUNDS is a run-time value (GCC 12's
// <float.h> even defines it as 1 whatever fesetround did), and a
// `#pragma STDC FENV_ACCESS ON` in a caller's file is invisible here. Code
// that changes the rounding mode must restore FE_TONEAREST before calling.
static_assert(std::numeric_limits<double>::round_style == std::round_to_nearest,
              "common/numeric.h needs rounding to nearest by default");

namespace kelvarix {

// std::fmod(x, d), bit for bit, several times faster when x / d is large,
// as for the sidereal time of a date (millions of degrees): the C library
// finds the remainder bit by bit. x - q d for the whole quotient q is exact
// when it lies within (-|d|, |d|), since x and q d are then both multiples of
// d's last place, so one fused multiply-add gives fmod's result whenever the
// rounded quotient was the true one; when it was one off, the check below
// sees it and the C library decides.
inline double fastFmod(double x, double d) {
    const double q = std::trunc(x / d);
    if (std::abs(q) < 0x1p52) {  // false for NaN and infinities
        const double r = std::fma(-q, d, x);
        if (r == 0) return std::copysign(0.0, x);
        if ((r < 0) == (x < 0) && std::abs(r) < std::abs(d)) return r;
    }
    return std::fmod(x, d);
}

// x mod d with the result's sign taken from d (so 350 for -10 mod 360).
// NaN in gives NaN out.
inline double rem(double x, double d) {
    double r = fastFmod(x, d);
    if (r != 0.0 && ((r < 0.0) != (d < 0.0))) r += d;
    // fmod can leave a value equal to d after the shift for tiny negatives.
    if (r == d) r = 0.0;
    return r;
}

// Nearest whole number, exact halves to the even one, as std::nearbyint
// gives it to the last bit (the sign of a zero too). NaN stays NaN. Below
// 2^52, adding 2^52 leaves no fraction, rounded as the hardware rounds;
// from 2^52 on every double is whole. This spares a call into the C library
// for every star of a night: x86-64's base instruction set cannot round.
inline double roundHalfEven(double x) {
    constexpr double kNoFraction = 0x1p52;
    const double size = std::abs(x);
    if (!(size < kNoFraction)) return x;  // whole already, infinite or NaN
    return std::copysign(size + kNoFraction - kNoFraction, x);
}

inline constexpr double kPi = 3.14159265358979323846;
inline double rad(double deg) { return deg * (kPi / 180.0); }
inline double deg(double rad) { return rad * (180.0 / kPi); }

}  // namespace kelvarix
