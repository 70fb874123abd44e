#include "astro/sun.h"

#include <cmath>

#include "common/numeric.h"

namespace kelvarix {

// Meeus 22.3: 23°26'21.448" plus a polynomial in U = T / 100, in arcseconds.
double meanObliquity(double T) {
    double u = T / 100;
    double u2 = u * u, u3 = u2 * u, u4 = u3 * u, u5 = u4 * u;
    double u6 = u5 * u, u7 = u6 * u, u8 = u7 * u, u9 = u8 * u, u10 = u9 * u;
    // Evaluation order kept: printed values depend on it.
    double seconds = 21.448
                     - 4680.93 * u
                     - 1.55 * u2
                     + 1999.25 * u3
                     - 51.38 * u4
                     - 249.67 * u5
                     - 39.05 * u6
                     + 7.12 * u7
                     + 27.87 * u8
                     + 5.79 * u9
                     + 2.45 * u10;
    return 23.0 + 26.0 / 60.0 + seconds / 3600;
}

Equatorial SunCoordinates(double jd) {
    double t = (jd - 2451545) / 36525;  // Meeus 25.1
    double t2 = t * t;
    // Evaluation order kept: printed values depend on it.
    double l0 = 280.46646 + 36000.76983 * t + 0.0003032 * t2;  // Meeus 25.2
    double m = 357.52911 + 35999.05029 * t - 0.0001537 * t2;   // Meeus 25.3
    // Equation of the centre.
    double c = (1.914602 - 0.004817 * t - 0.000014 * t2) * std::sin(rad(m)) +
               (0.019993 - 0.000101 * t) * std::sin(rad(2 * m)) +
               0.000289 * std::sin(rad(3 * m));
    // True geometric longitude: no aberration, no nutation; latitude 0.
    double lambda = rad(l0 + c);
    double eps = rad(meanObliquity(t));
    double ra = deg(std::atan2(std::cos(eps) * std::sin(lambda), std::cos(lambda)));  // 25.6
    double de = deg(std::asin(std::sin(eps) * std::sin(lambda)));                     // 25.7
    return {ra, de};
}

}  // namespace kelvarix
