#pragma once
// Rising and setting of the Sun and the Moon, and twilight, by the almanac
// definitions (Meeus, Astronomical Algorithms, 2nd ed., ch. 15, and the
// U.S. Naval Observatory's conventions), here with topocentric places:
//   * Sun: the geometric (unrefracted) topocentric altitude of the centre
//     is -0.8333 deg (34' of standard horizon refraction plus 16' of
//     semidiameter);
//   * twilight: the same altitude is -6 (civil), -12 (nautical) or -18 deg
//     (astronomical);
//   * Moon: the upper limb on the horizon: the geometric topocentric
//     altitude of the centre is -34' minus the topocentric semidiameter
//     (Meeus's geocentric h0 = 0.7275 pi - 34' says the same).
// Each event is found at the event: the altitude function (the places of
// sunTopocentric and moonTopocentric, recomputed at each trial instant,
// with the Earth's position and orientation interpolated over the searched
// interval to under 2 km and 0.02") is sampled every 20 minutes, grazing
// extrema between samples are searched for, and each crossing is solved to
// 0.1 s. About 1 ms per night for the Sun and the Moon together. The
// horizon is the astronomical one of a sea-level observer: elevation
// changes the pressure and the parallax, not the dip of the horizon.

#include "precise/site.h"

namespace kelvarix::precise {

// Instants of an altitude crossing, UT Julian Dates; NaN where there is
// none within the searched interval.
struct RiseSetEvents {
    double rise;  // upward crossing
    double set;   // downward crossing
};

// Geometric altitude of the Sun's centre at sunrise and sunset, degrees.
inline constexpr double kSunriseAltitudeDeg = -50.0 / 60.0;
// Twilight altitudes of the Sun's centre, degrees.
inline constexpr double kCivilTwilightDeg = -6.0;
inline constexpr double kNauticalTwilightDeg = -12.0;
inline constexpr double kAstronomicalTwilightDeg = -18.0;
// Standard horizon refraction used in the rising of the Moon, degrees.
inline constexpr double kHorizonRefractionDeg = 34.0 / 60.0;

// Sunset and sunrise (or the ends of twilight) around a night.
// Given: jdNight      UT Julian Date of the night's middle (local
//                     midnight);
//        site         the observer;
//        altitudeDeg  geometric altitude of the Sun's centre that defines
//                     the event: kSunriseAltitudeDeg, or a twilight.
// Returned: set   the last downward crossing in (jdNight - 1, jdNight];
//           rise  the first upward crossing in (jdNight, jdNight + 1];
//           each NaN when there is none there (midnight sun, polar night,
//           twilight lasting all night).
RiseSetEvents sunEvents(double jdNight, const Observatory& site,
                        double altitudeDeg = kSunriseAltitudeDeg);

// Moonrise and moonset around a night.
// Given: jdNight  UT Julian Date of the night's middle (local midnight);
//        site     the observer.
// Returned: rise, set  the rising and the setting within
//           [jdNight - 0.5, jdNight + 0.5] (noon to noon), each the one
//           nearest to jdNight when there are two (possible only at high
//           latitude); NaN when there is none in that day: once a month
//           the Moon's 24.8-hour day leaves a noon-to-noon day without a
//           rising or without a setting, and at high latitude the Moon can
//           stay up or down for days.
RiseSetEvents moonEvents(double jdNight, const Observatory& site);

}  // namespace kelvarix::precise
