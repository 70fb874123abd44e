#include "astro/moon.h"

#include <cmath>
#include <cstdlib>

#include "astro/periodic_terms.h"
#include "astro/sun.h"
#include "common/numeric.h"

namespace kelvarix {
namespace {

// Fundamental arguments of the lunar theory, degrees, whole turns kept
// because the sines reduce them anyway.
struct LunarArguments {
    double lp;  // Moon's mean longitude L' (47.1)
    double d;   // mean elongation D (47.2)
    double m;   // Sun's mean anomaly M (47.3)
    double mp;  // Moon's mean anomaly M' (47.4)
    double f;   // argument of latitude F (47.5)
    double om;  // longitude of the Moon's mean ascending node (ch. 22)
    double a1, a2, a3;  // arguments of the additive terms (ch. 47)
    double e;   // eccentricity factor of the Earth's orbit E (47.6)
};

// t: Julian centuries from J2000.0.
LunarArguments lunarArguments(double t) {
    double t2 = t * t, t3 = t2 * t, t4 = t3 * t;
    // Evaluation order kept: printed values depend on it.
    LunarArguments a;
    a.lp = 218.3164477 + 481267.88123421 * t - 0.0015786 * t2 + t3 / 538841 - t4 / 65194000;
    a.d = 297.8501921 + 445267.1114034 * t - 0.0018819 * t2 + t3 / 545868 - t4 / 113065000;
    a.m = 357.5291092 + 35999.0502909 * t - 0.0001536 * t2 + t3 / 24490000;
    a.mp = 134.9633964 + 477198.8675055 * t + 0.0087414 * t2 + t3 / 69699 - t4 / 14712000;
    a.f = 93.272095 + 483202.0175233 * t - 0.0036539 * t2 - t3 / 3526000 + t4 / 863310000;
    a.om = 125.04452 - 1934.136261 * t + 0.0020708 * t2 + t3 / 450000;
    a.a1 = 119.75 + 131.849 * t;
    a.a2 = 53.09 + 479264.29 * t;
    a.a3 = 313.45 + 481266.484 * t;
    a.e = 1 - 0.002516 * t - 0.0000074 * t2;
    return a;
}

double sind(double x) { return std::sin(rad(x)); }
double cosd(double x) { return std::cos(rad(x)); }

// Sum of one lunar table, each term weighted by E for every unit of M.
double lunarSeries(const std::array<LunarTerm, 60>& terms, const LunarArguments& a) {
    double sum = 0;
    for (const LunarTerm& row : terms) {
        int k = std::abs(row.m);
        double weight = k == 0 ? 1.0 : k == 1 ? a.e : a.e * a.e;
        double arg = row.d * a.d + row.m * a.m + row.mp * a.mp + row.f * a.f;
        sum += row.coefficient * weight * sind(arg);
    }
    return sum;
}

struct Nutation {
    double longitude;  // degrees
    double obliquity;  // degrees
};

// Meeus table 22.A. D, M, M' and F come from 47.2 to 47.5 rather than from
// the slightly different expressions of ch. 22; printed values depend on it.
Nutation nutation(double t, const LunarArguments& a) {
    double psi = 0, eps = 0;
    for (const NutationTerm& row : kNutationTerms) {
        double arg = row.d * a.d + row.m * a.m + row.mp * a.mp + row.f * a.f + row.omega * a.om;
        psi += (row.psi + row.psiT * t) * sind(arg);
        eps += (row.eps + row.epsT * t) * cosd(arg);
    }
    return {psi / 10000 / 3600, eps / 10000 / 3600};
}

}  // namespace

MoonEcliptic MoonEclipticCoordinates(double jd) {
    double t = (jd - 2451545) / 36525;
    LunarArguments a = lunarArguments(t);

    // Sums of tables 47.A and 47.B with the additive terms, 0.000001 degree.
    double sumL = lunarSeries(kMoonLongitudeTerms, a) + 3958 * sind(a.a1) +
                  1962 * sind(a.lp - a.f) + 318 * sind(a.a2);
    double sumB = lunarSeries(kMoonLatitudeTerms, a) - 2235 * sind(a.lp) + 382 * sind(a.a3) +
                  175 * sind(a.a1 - a.f) + 175 * sind(a.a1 + a.f) + 127 * sind(a.lp - a.mp) -
                  115 * sind(a.lp + a.mp);

    Nutation nut = nutation(t, a);
    return {rem(a.lp + sumL / 1000000, 360.0), sumB / 1000000, nut.longitude, nut.obliquity,
            meanObliquity(t) + nut.obliquity};
}

Equatorial MoonCoordinates(double jd) {
    MoonEcliptic ecl = MoonEclipticCoordinates(jd);
    double beta = ecl.beta;
    double eps = ecl.obliquity;
    // Apparent longitude; the latitude gets no nutation.
    double lambda = ecl.lambda + ecl.nutLon;

    // Meeus 13.4; then 13.3 multiplied through by cos(beta) / cos(de), so
    // that atan2 sees the direction cosines.
    double de = std::asin(sind(beta) * cosd(eps) + cosd(beta) * sind(eps) * sind(lambda));
    double y = (sind(lambda) * cosd(beta) * cosd(eps) - sind(beta) * sind(eps)) / std::cos(de);
    double x = cosd(lambda) * cosd(beta) / std::cos(de);
    return {deg(std::atan2(y, x)), deg(de)};
}

}  // namespace kelvarix
