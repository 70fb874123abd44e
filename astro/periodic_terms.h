#pragma once
// The periodic terms of the lunar position and of the nutation, held as
// constant tables in the published row order of Meeus, Astronomical
// Algorithms, 2nd ed., so that each row can be checked against the book. The
// series add the rows in this order; the printed values depend on it.
#include <array>

namespace kelvarix {

// One row of Meeus table 47.A (longitude column) or 47.B: the multiples of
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

// Table 47.A, longitude column: all 60 rows, the last with coefficient 0
// because the book gives it for the distance only.
extern const std::array<LunarTerm, 60> kMoonLongitudeTerms;
// Table 47.B: all 60 rows.
extern const std::array<LunarTerm, 60> kMoonLatitudeTerms;
// Table 22.A: all 63 rows; an empty published obliquity entry is 0.
extern const std::array<NutationTerm, 63> kNutationTerms;

}  // namespace kelvarix
