#include "astro/calendar.h"

#include <cmath>
#include <string>

#include "common/error.h"
#include "common/format.h"
#include "common/numeric.h"

namespace kelvarix {

// Meeus 7.1 with B = 2 - A + INT(A / 4) for the Gregorian calendar.
double date2jd(const DateTime& date) {
    int y = date.year;
    int m = date.month;
    if (m <= 2) {
        y -= 1;
        m += 12;
    }
    double a = std::trunc(y / 100.0);
    double b = 2 - a + std::trunc(a / 4);
    // The first three terms are whole; the rest is added left to right.
    double whole = std::trunc(365.25 * (y + 4716)) + std::trunc(30.6001 * (m + 1)) + date.day;
    return whole + date.hour / 24.0 + date.minute / 1440.0 + date.second / 86400.0 + b - 1524.5;
}

// Meeus ch. 7, the calendar date from the JD.
DateTime jd2date(double jd) {
    double j = jd + 0.5;
    double z = std::trunc(j);
    double f = rem(j, 1.0);
    double a = z;
    if (z >= 2299161) {
        double alpha = std::trunc((z - 1867216.25) / 36524.25);
        a = z + 1 + alpha - std::trunc(alpha / 4);
    }
    double b = a + 1524;
    double c = std::trunc((b - 122.1) / 365.25);
    double d = std::trunc(365.25 * c);
    double e = std::trunc((b - d) / 30.6001);

    double month = e < 14 ? e - 1 : e - 13;
    double year = month > 2 ? c - 4716 : c - 4715;
    // Also false for NaN, so nothing undefined reaches the casts below.
    if (!(year >= 1 && year <= 9999))
        throw Error(fmt::format("Julian Date {:.6g} lies outside the years 1 to 9999", Num{jd}));

    // Times of day are truncated, never rounded.
    double hour = std::trunc(f * 24);
    double minute = std::trunc((f - hour / 24) * 1440);
    double second = std::trunc(((f - hour / 24) - minute / 1440) * 86400);
    double day = b - d - std::trunc(30.6001 * e);
    return {static_cast<int>(year),   static_cast<int>(month),  static_cast<int>(day),
            static_cast<int>(hour),   static_cast<int>(minute), static_cast<int>(second)};
}

// Meeus 12.4; T in Julian centuries from J2000.0 (12.1).
double sid_time(double jd) {
    double t = (jd - 2451545.0) / 36525;
    // Evaluation order kept: printed values depend on it.
    double theta = 280.46061837 + 360.98564736629 * (jd - 2451545.0) + 0.000387933 * (t * t) -
                   t * t * t / 38710000;
    return rem(theta, 360.0);
}

}  // namespace kelvarix
