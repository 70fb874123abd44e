#pragma once
// The periodic terms of the lunar position and of the nutation, held as
// constant tables in the published row order.
#include <array>

namespace kelvarix {

// One row of Meeus tables 47.A (longitude column) and 47.B: the multiples of
// D, M, M', F and the coefficient of the sine, in 0.000001 degree.
struct LunarTerm {
    int d, m, mp, f;
    double coefficient;
};

// One row of Meeus table 22.A: the multiples of D, M, M', F, Omega; the sine
// coefficient of the nutation in longitude (constant + per century T) and the
// cosine coefficient of the nutation in obliquity (constant + per century T),
// all in 0.0001 arcsecond.
struct NutationTerm {
    int d, m, mp, f, omega;
    double psi, psiT;
    double eps, epsT;
};

extern const std::array<LunarTerm, 60> kMoonLongitudeTerms;
extern const std::array<LunarTerm, 60> kMoonLatitudeTerms;
extern const std::array<NutationTerm, 63> kNutationTerms;

}  // namespace kelvarix
