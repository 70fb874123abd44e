/*
 * Gathers one minimum into a flat record: the arguments are copied, the circumstances are computed
 * once, and an airmass is derived from each of the three star altitudes.
 */
#include "reports/minimum_details.h"

#include <cmath>
#include <limits>

#include "common/numeric.h"

namespace kelvarix {

double airmass(double altitudeDeg) {
    // The negated test also catches a NaN altitude, which altitudeDeg <= 0 would let through.
    if (!(altitudeDeg > 0)) return std::numeric_limits<double>::quiet_NaN();
    // Just above 0 degrees the added term is about 244/165 = 1.48, so the result nears 39 instead
    // of growing without limit.
    return 1.0 / std::sin(rad(altitudeDeg + 244.0 / (165.0 + 47.0 * std::pow(altitudeDeg, 1.1))));
}

MinimumDetails describeMinimum(const Astronomy& astronomy, const Star& star, double jd, MinimumKind kind,
                               double start, double end) {
    MinimumDetails d;
    d.star = star.name;
    d.type = star.typ;
    d.kind = kind;
    d.jd = jd;
    d.start = start;
    d.end = end;
    const Circumstances c = astronomy.circumstances(star, jd, start, end);
    for (int i = 0; i < 3; ++i) {
        d.starAlt[i] = c.starAlt[i];
        d.airmass[i] = airmass(c.starAlt[i]);
    }
    d.sunAlt = c.sunAlt;
    d.moonAlt = c.moonAlt;
    d.moonIllumination = c.moonIllumination;
    d.moonDistance = c.moonDistance;
    return d;
}

}  // namespace kelvarix
