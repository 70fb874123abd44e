#include "precise/time_scales.h"

#include <erfa.h>

#include <cmath>
#include <limits>

namespace kelvarix::precise {
namespace {

constexpr double kTtMinusTai = 32.184;  // seconds, by definition of TT
constexpr double kDaySeconds = 86400.0;

// Decimal year, continuous in time: 2000.0 at 2000-01-01 0h.
double decimalYear(double jd) { return 2000.0 + (jd - 2451544.5) / 365.25; }

// Espenak & Meeus, "Polynomial Expressions for Delta T", NASA eclipse web
// site (Five Millennium Canon of Solar Eclipses). Seconds.
double espenakMeeus(double y) {
    if (y < -500.0 || y >= 2150.0) {
        double u = (y - 1820.0) / 100.0;
        return -20.0 + 32.0 * u * u;
    }
    if (y < 500.0) {
        double u = y / 100.0;
        return 10583.6 +
               u * (-1014.41 +
                    u * (33.78311 +
                         u * (-5.952053 + u * (-0.1798452 + u * (0.022174192 + u * 0.0090316521)))));
    }
    if (y < 1600.0) {
        double u = (y - 1000.0) / 100.0;
        return 1574.2 +
               u * (-556.01 +
                    u * (71.23472 +
                         u * (0.319781 + u * (-0.8503463 + u * (-0.005050998 + u * 0.0083572073)))));
    }
    if (y < 1700.0) {
        double t = y - 1600.0;
        return 120.0 + t * (-0.9808 + t * (-0.01532 + t / 7129.0));
    }
    if (y < 1800.0) {
        double t = y - 1700.0;
        return 8.83 + t * (0.1603 + t * (-0.0059285 + t * (0.00013336 - t / 1174000.0)));
    }
    if (y < 1860.0) {
        double t = y - 1800.0;
        return 13.72 +
               t * (-0.332447 +
                    t * (0.0068612 +
                         t * (0.0041116 +
                              t * (-0.00037436 +
                                   t * (0.0000121272 + t * (-0.0000001699 + t * 0.000000000875))))));
    }
    if (y < 1900.0) {
        double t = y - 1860.0;
        return 7.62 +
               t * (0.5737 + t * (-0.251754 + t * (0.01680668 + t * (-0.0004473624 + t / 233174.0))));
    }
    if (y < 1920.0) {
        double t = y - 1900.0;
        return -2.79 + t * (1.494119 + t * (-0.0598939 + t * (0.0061966 - t * 0.000197)));
    }
    if (y < 1941.0) {
        double t = y - 1920.0;
        return 21.20 + t * (0.84493 + t * (-0.076100 + t * 0.0020936));
    }
    if (y < 1961.0) {
        double t = y - 1950.0;
        return 29.07 + t * (0.407 + t * (-1.0 / 233.0 + t / 2547.0));
    }
    if (y < 1986.0) {
        double t = y - 1975.0;
        return 45.45 + t * (1.067 + t * (-1.0 / 260.0 - t / 718.0));
    }
    if (y < 2005.0) {
        double t = y - 2000.0;
        return 63.86 +
               t * (0.3345 + t * (-0.060374 + t * (0.0017275 + t * (0.000651814 + t * 0.00002373599))));
    }
    if (y < 2050.0) {
        double t = y - 2000.0;
        return 62.92 + t * (0.32217 + t * 0.005589);
    }
    double u = (y - 1820.0) / 100.0;
    return -20.0 + 32.0 * u * u - 0.5628 * (2150.0 - y);
}

// TT - UTC from the leap-second table. jdUt within the leap-second era.
double tableTtMinusUtc(double jdUt) {
    int iy = 0, im = 0, id = 0;
    double fd = 0.0, dat = 0.0;
    eraJd2cal(jdUt, 0.0, &iy, &im, &id, &fd);
    eraDat(iy, im, id, fd, &dat);
    return dat + kTtMinusTai;
}

// The polynomial, shifted by `shift` at year `yJoin`, the shift tapering
// linearly to zero at year `yFree`.
double tapered(double y, double yJoin, double yFree, double shift) {
    double w = (y - yFree) / (yJoin - yFree);
    if (w <= 0.0) return espenakMeeus(y);
    return espenakMeeus(y) + shift * w;
}

}  // namespace

double ttMinusUt(double jdUt) {
    if (std::isnan(jdUt)) return std::numeric_limits<double>::quiet_NaN();
    if (jdUt >= kLeapSecondEraStart && jdUt < kLeapSecondEraEnd) return tableTtMinusUtc(jdUt);
    double y = decimalYear(jdUt);
    if (jdUt < kLeapSecondEraStart) {
        double yJoin = decimalYear(kLeapSecondEraStart);
        double shift = tableTtMinusUtc(kLeapSecondEraStart) - espenakMeeus(yJoin);
        return tapered(y, yJoin, 1961.0, shift);
    }
    double yJoin = decimalYear(kLeapSecondEraEnd);
    // The table's last value: TAI - UTC on the last day of the era.
    double shift = tableTtMinusUtc(kLeapSecondEraEnd - 1.0) - espenakMeeus(yJoin);
    return tapered(y, yJoin, 2050.0, shift);
}

double utToTt(double jdUt) { return jdUt + ttMinusUt(jdUt) / kDaySeconds; }

double ttToUt(double jdTt) {
    double ut = jdTt - ttMinusUt(jdTt) / kDaySeconds;
    // Delta T changes by less than 1e-3 of the step between iterations
    // (except across a leap second), so a few rounds settle it.
    for (int i = 0; i < 8; ++i) {
        double next = jdTt - ttMinusUt(ut) / kDaySeconds;
        if (std::fabs(next - ut) < 1e-10) return next;
        ut = next;
    }
    return ut;
}

}  // namespace kelvarix::precise
