/*
 * Turns catalogue positions into horizon coordinates through one eraASTROM that makePreciseSky
 * fills in two passes. The later functions work on private copies of it, so one sky serves many
 * stars and instants in any order. A StarPlace belongs to the sky it came from, because it already
 * holds that night's aberration and pole.
 */
#include "precise/star_sky.h"

#include <erfam.h>

#include "precise/bodies_internal.h"
#include "precise/time_scales.h"

namespace kelvarix::precise {

PreciseSky makePreciseSky(double jdNightUt, const Observatory& site) {
    PreciseSky sky{};
    sky.jdNightUt = jdNightUt;
    double tt = utToTt(jdNightUt);
    internal::EarthState e = internal::earthAt(tt);
    eraApci(tt, 0.0, e.ebpv, e.ehpv[0], e.x, e.y, e.s, &sky.astrom);
    double refa = 0.0, refb = 0.0;
    eraRefco(standardPressureHpa(site.elev), kAirTemperatureC, kRelativeHumidity, kWavelengthUm,
             &refa, &refb);
    // Adds the site, rotation and refraction fields beside those of eraApci; eraAper later needs
    // the longitude stored here.
    eraApio(eraSp00(tt, 0.0), eraEra00(jdNightUt, 0.0), site.lon / ERFA_DR2D,
            site.lat / ERFA_DR2D, site.elev, 0.0, 0.0, refa, refb, &sky.astrom);
    return sky;
}

StarPlace starPlace(const PreciseSky& sky, double raDeg, double deDeg) {
    StarPlace place{};
    eraASTROM astrom = sky.astrom;
    eraAtciqz(raDeg / ERFA_DR2D, deDeg / ERFA_DR2D, &astrom, &place.ri, &place.di);
    return place;
}

HorizontalPlace horizontal(const PreciseSky& sky, const StarPlace& place, double jdUt) {
    eraASTROM astrom = sky.astrom;
    eraAper(eraEra00(jdUt, 0.0), &astrom);
    double aob = 0.0, zob = 0.0, hob = 0.0, dob = 0.0, rob = 0.0;
    eraAtioq(place.ri, place.di, &astrom, &aob, &zob, &hob, &dob, &rob);
    return {90.0 - zob * ERFA_DR2D, aob * ERFA_DR2D};
}

double altitude(const PreciseSky& sky, const StarPlace& place, double jdUt) {
    return horizontal(sky, place, jdUt).altitudeDeg;
}

}  // namespace kelvarix::precise
