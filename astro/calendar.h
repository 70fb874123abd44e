#pragma once
// Julian Dates and Greenwich mean sidereal time (Meeus, Astronomical
// Algorithms, chapters 7 and 12). All times are UT.
#include <span>
#include <vector>

namespace kelvarix {

// A calendar date-time, all whole numbers; year 1..9999.
struct DateTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    bool operator==(const DateTime&) const = default;
};

// Reads the date-time as Gregorian, also before 15 October 1582.
double date2jd(const DateTime& date);

// Julian calendar before JD 2299161 (15 October 1582), Gregorian after.
// Times of day are truncated. Throws Error when the year falls outside 1..9999.
DateTime jd2date(double jd);

// Greenwich mean sidereal time, degrees in [0, 360) (Meeus 12.4).
double sid_time(double jd);
std::vector<double> sid_time(std::span<const double> jd);

}  // namespace kelvarix
