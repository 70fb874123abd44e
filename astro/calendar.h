#pragma once
// Julian Dates and Greenwich mean sidereal time. Source: Meeus, Astronomical
// Algorithms, 2nd ed., chapters 7 (Julian Day) and 12 (sidereal time).
// All times are UT.

namespace kelvarix {

// A calendar date-time in UT, all whole numbers: year 1..9999, month 1..12,
// day 1..31, hour 0..23, minute 0..59, second 0..59.
struct DateTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    bool operator==(const DateTime&) const = default;
};

// Julian Date of a calendar date-time (Meeus 7.1).
//   date: UT, read as Gregorian for every year, also before 15 October 1582.
//         Fields are not checked.
// Returns the Julian Date, UT.
double date2jd(const DateTime& date);

// Calendar date-time of a Julian Date (Meeus ch. 7).
//   jd: Julian Date, UT, in [1721423.5, 5373484.5): years 1..9999.
// Returns the date in the Julian calendar before JD 2299161 (15 October 1582)
// and in the Gregorian calendar from then on. The time of day is truncated to
// the whole second, never rounded, so an instant formed in doubles just short
// of a whole second reads as the second before.
// Throws Error when jd is not finite or its year falls outside 1..9999.
DateTime jd2date(double jd);

// Greenwich mean sidereal time (Meeus 12.4).
//   jd: Julian Date, UT; any instant, not only 0h.
// Returns degrees in [0, 360); NaN when jd is not finite.
double sid_time(double jd);

}  // namespace kelvarix
