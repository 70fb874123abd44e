#pragma once
// The night list: every predicted minimum of every star that falls between
// sunset and sunrise with the star high enough, sorted as asked, shown on
// the screen or written to a file under output/.
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "catalogue/ephemeris.h"
#include "catalogue/night.h"
#include "catalogue/star.h"
#include "common/console.h"

namespace kelvarix {

// One kept minimum: the star's name, the minimum's JD and the rest of its
// line (clock time and kind, ending in a newline).
struct NightListEntry {
    std::string name;
    double jd = 0;
    std::string tail;
};

// The clock time and kind of a minimum at jd for the night of jd_night0,
// e.g. "       20 h 45.00 m       P\n". kind 0 is a primary minimum.
std::string minimumTail(double jd, double jd_night0, double kind);

// The minima strictly between sunset and sunrise (hours after jd_night0; a
// NaN bound keeps nothing) whose altitude is at least minAlt, star by star
// in catalogue order.
std::vector<NightListEntry> selectMinima(const std::vector<Star>& stars, double jd_night0,
                                         double sunRise, double sunSet, double minAlt);

// Sorts stably: "t" by JD then name, "n" by name then JD (names by character
// code), any other answer keeps the selection order.
void sortEntries(std::vector<NightListEntry>& entries, const std::string& order);

// One line per entry: the name padded to 10 characters, the JD, the tail.
std::string nightListReport(const std::vector<NightListEntry>& entries);

// "output/obs_YYYY_MM_DD-DD<suffix>.lst" from the dates of jd0 and jd0 + 1;
// the suffix follows the sort answer.
std::string nightListPath(const DateTime& first, const DateTime& second, const std::string& order);

// The whole dialogue once the night's Sun record is computed: the stars'
// minima between sunset and sunrise (computed here without filling each
// star's min, see minimaBetween), minimal altitude, selection, sort order,
// report, output device and output.
void runNightList(Console& console, const std::vector<Star>& stars, const Observatory& obs,
                  const NightWindow& night, const SunRecord& sun);

}  // namespace kelvarix
