#pragma once
// True instants of new and full Moon: the geocentric apparent ecliptic
// longitude of the Moon minus that of the Sun (true ecliptic and equinox of
// date) is 0 deg (new) or 180 deg (full) (Meeus, Astronomical Algorithms,
// 2nd ed., ch. 49). The longitudes come from the apparent places of
// sun_moon.h; each instant is solved to 0.1 s, and an instant within that
// of a new Moon counts as at the new Moon. The accuracy is eraMoon98's: its
// 3" RMS (18" at worst) at the Moon's 0.5"/s make about 6 s RMS, 40 s at
// worst.

namespace kelvarix::precise {

// Moon's apparent ecliptic longitude minus the Sun's.
// Given: jdUt  UT Julian Date.
// Returned: degrees, 0..360 (0 new Moon, 90 first quarter, 180 full).
double moonSunLongitudeDifference(double jdUt);

// The last new Moon at or before an instant.
// Given: jdUt  UT Julian Date.
// Returned: UT Julian Date n <= jdUt of the new Moon, with no new Moon in
//           (n, jdUt].
double lastNewMoon(double jdUt);

// The first new Moon after an instant.
// Given: jdUt  UT Julian Date.
// Returned: UT Julian Date n > jdUt of the new Moon, with no new Moon in
//           (jdUt, n).
double nextNewMoon(double jdUt);

// The full Moon of a lunation.
// Given: newMoonUt  UT Julian Date of a new Moon (from lastNewMoon or
//                   nextNewMoon).
// Returned: UT Julian Date of the full Moon between it and the next new
//           Moon.
double fullMoonAfter(double newMoonUt);

}  // namespace kelvarix::precise
