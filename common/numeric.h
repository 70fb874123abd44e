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

// Nearest whole number, exact halves to the even one. NaN stays NaN.
inline double roundHalfEven(double x) { return std::nearbyint(x); }

inline constexpr double kPi = 3.14159265358979323846;
inline double rad(double deg) { return deg * (kPi / 180.0); }
inline double deg(double rad) { return rad * (180.0 / kPi); }

}  // namespace kelvarix
