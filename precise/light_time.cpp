#include "precise/light_time.h"

#include <erfa.h>
#include <erfam.h>

#include "precise/time_scales.h"

namespace kelvarix::precise {
namespace {

constexpr double kDaySeconds = 86400.0;

// TDB - TT at the geocentre, seconds.
double tdbMinusTt(double jd) { return eraDtdb(jd, 0.0, 0.0, 0.0, 0.0, 0.0); }

// Light time (r . n) / c, seconds, from the centre (Sun or barycentre) to
// the Earth along n, r taken at the TDB instant jdTdb.
double lightTime(double jdTdb, const double n[3], bool heliocentric) {
    double pvh[2][3], pvb[2][3];
    eraEpv00(jdTdb, 0.0, pvh, pvb);
    return eraPdp(heliocentric ? pvh[0] : pvb[0], const_cast<double*>(n)) * ERFA_AULT;
}

}  // namespace

double observedUt(double t, EpochSystem sys, double raDeg, double deDeg) {
    if (sys == EpochSystem::jd) return t;
    double n[3];
    eraS2c(raDeg / ERFA_DR2D, deDeg / ERFA_DR2D, n);
    // The light time changes by at most 1e-4 s per second (the Earth's
    // speed over c), so each round shrinks the error ten-thousandfold.
    constexpr int kRounds = 4;
    if (sys == EpochSystem::hjd) {
        double ut = t;
        for (int i = 0; i < kRounds; ++i) {
            double tt = utToTt(ut);
            double tdb = tt + tdbMinusTt(tt) / kDaySeconds;
            ut = t - lightTime(tdb, n, true) / kDaySeconds;
        }
        return ut;
    }
    double tdb = t;
    for (int i = 0; i < kRounds; ++i) tdb = t - lightTime(tdb, n, false) / kDaySeconds;
    return ttToUt(tdb - tdbMinusTt(tdb) / kDaySeconds);
}

}  // namespace kelvarix::precise
