#pragma once
// Terrestrial Time against Universal Time: Delta T = TT - UT.
//
// UT here is UTC with UT1 - UTC taken as 0, as a Julian Date (the UTC
// "quasi-JD" of ERFA: each day 86400 units long, leap seconds not
// representable).
//
// Delta T, in three pieces joined without a step:
//   * 1972-01-01 <= UT < 2027-01-01: TAI - UTC from ERFA's leap-second table
//     (eraDat) + 32.184 s. The table's last step is 2017-01-01; no leap
//     second has been announced to the end of 2026, so the table holds to
//     2027-01-01. Exact for UTC, and within 0.9 s of TT - UT1.
//   * other dates: the Espenak-Meeus polynomials ("Polynomial Expressions
//     for Delta T", NASA eclipse web site; Five Millennium Canon, valid
//     -1999..+3000, extrapolated -20 + 32u^2 outside), with the decimal year
//     y = 2000 + (JD - 2451544.5) / 365.25 (continuous; the site's
//     y = year + (month - 0.5)/12 is its value at mid-month).
//   * the joins: the polynomial is shifted to meet the table at each end and
//     the shift tapers linearly to zero, over 1961.0..1972.0 (a shift of
//     -0.07 s at 1972.0) and over 2027.0..2050.0 (-6.5 s at 2027.0, the
//     2005..2050 polynomial having run ahead of the Earth's actual rotation).
// Delta T is continuous except for the 1-s steps of the leap seconds.
// Beyond the table, Delta T is a forecast: by 2050 its uncertainty is tens
// of seconds, by 2100 minutes.

namespace kelvarix::precise {

// First and last instants (UT JD) of the leap-second era used by ttMinusUt.
inline constexpr double kLeapSecondEraStart = 2441317.5;  // 1972-01-01 0h UTC
inline constexpr double kLeapSecondEraEnd = 2461406.5;    // 2027-01-01 0h UTC (excluded)

// Delta T.
// Given: jdUt  UT Julian Date; any value (Delta T grows as a parabola far
//              from the present).
// Returned: TT - UT, seconds; NaN for NaN.
double ttMinusUt(double jdUt);

// TT of a UT instant.
// Given: jdUt  UT Julian Date.
// Returned: TT Julian Date, jdUt + ttMinusUt(jdUt) / 86400.
double utToTt(double jdUt);

// UT of a TT instant, the inverse of utToTt found by iteration.
// Given: jdTt  TT Julian Date.
// Returned: UT Julian Date u with utToTt(u) == jdTt to 1e-9 days, except
//           within the second after a leap second, which no UTC instant
//           reaches: there u is one side of the leap or the other.
double ttToUt(double jdTt);

}  // namespace kelvarix::precise
