#pragma once
// Small arithmetic rules used throughout: remainders that take the sign of
// the divisor and rounding of halves to the even neighbour.
#include <cmath>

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
