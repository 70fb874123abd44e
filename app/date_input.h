#pragma once
#include <string_view>

#include "astro/calendar.h"

namespace kelvarix {

// Reads a date typed as d.m.y: the day before the first dot, the month
// between the first and the last dot, the year after the last. Each is a
// whole number, white space and sign allowed; the date must exist in the
// Gregorian calendar in the years 1..9999. Returns it at 12:00:00. Throws
// Error saying what is wrong.
DateTime parseTypedDate(std::string_view text);

// Whether the day exists in the proleptic Gregorian calendar in the years
// 1..9999 (std::chrono's calendar).
bool isGregorianDate(long long year, long long month, long long day);

// A DATE of the command line: "d.m.y" as typed in the dialogue, ISO
// "yyyy-mm-dd", "today" or "tomorrow". Returns the instant (JD, UT) that
// selects the night beginning on the evening of that date, as the dialogue
// does: 12:00 UT of a given date, the local date's for today and tomorrow.
// Throws Error naming the text when it is no date.
double nightOfDateArgument(std::string_view text, const DateTime& utcNow, const DateTime& localToday);

// The instant (JD, UT) that selects the night beginning on the evening of the
// local date `localToday` moved by `shift` days: the current UTC time
// `utcNow`, moved by the whole days between the UTC date and the local date
// (−1, 0 or +1), so that the night's midnight falls after that local date.
double todayInstant(const DateTime& utcNow, const DateTime& localToday, int shift);

}  // namespace kelvarix
