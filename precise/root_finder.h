#pragma once
// Root of a function across a sign change: the Illinois variant of regula
// falsi (Dowell & Jarratt 1971, BIT 11, 168). Each step keeps the part of
// the bracket where the sign changes; when the same end is kept twice in a
// row, the function value at the other end is halved, so that a lopsided
// function cannot hold one end still while the other creeps towards the
// root, as plain regula falsi lets it.
#include <functional>

namespace kelvarix::precise {

// Given: f          the function;
//        a, b       the bracket, a < b;
//        fa, fb     f(a) and f(b), one negative and the other not (zero
//                   counts with the positive side);
//        tolerance  the width of the bracket at which to stop, in the units
//                   of a and b (> 0).
// Returned: the middle of the bracket once it is no wider than
//           tolerance, or after 100 steps, whichever comes first.
double bracketedRoot(const std::function<double(double)>& f, double a, double fa, double b, double fb,
                     double tolerance);

}  // namespace kelvarix::precise
