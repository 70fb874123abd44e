#pragma once
// Small arithmetic rules used throughout: remainders that take the sign of
// the divisor and rounding of halves to the even neighbour.
#include <cmath>

namespace kelvarix {

// x mod d with the result's sign taken from d (so 350 for -10 mod 360).
// NaN in gives NaN out.
inline double rem(double x, double d) {
    double r = std::fmod(x, d);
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
