#pragma once
// The night list: every predicted minimum of every star that falls between
// sunset and sunrise with the star high enough, sorted as asked, shown on
// the screen or written to a file under output/. A list sorted by name or
// time is computed as records first (nightMinima, keepHighEnough,
// sortNightList), then rendered as text; one in catalogue order is made
// range by range of stars as it goes out, and never held.
#include <functional>
#include <span>
#include <string_view>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "night/ephemeris.h"
#include "night/night_window.h"
#include "catalogue/catalogue.h"
#include "common/console.h"

namespace kelvarix {

// The stars' minima strictly between sunset and sunrise (a NaN bound keeps
// nothing), star by star in catalogue order; precise: with the precise
// astronomy. Throws Error at the first star with period 0.
NightMinima nightMinima(StarList stars, const Observatory& obs,
                        const NightWindow& night, const SunRecord& sun, bool precise = false);

// Drops the minima at which the star stands lower than minAlt (degrees);
// keeps the order.
void keepHighEnough(NightMinima& minima, double minAlt);

// Drops the minima at which the Sun stands higher than maxSun (degrees): its
// altitude at the minimum's instant, geometric from the closed formulas or,
// precise, apparent.
void keepSunBelow(NightMinima& minima, const Observatory& obs, double maxSun, bool precise);

// Sorts stably as the user answered: "t" by JD then name, "n" by name then
// JD (names by character code), any other answer keeps catalogue order.
void sortNightList(NightMinima& minima, StarList stars,
                   const std::string& order);

// One line per minimum: the name padded to 10 characters, "       ", the JD
// with five decimals, then the UT clock time and "P" or "S", e.g.
// "RZ Cas           2459002.36458       20 h 45.00 m       P\n".
std::string renderNightList(std::span<const NightMinimum> minima, StarList stars,
                            double jd_night0);

// The same text handed to sink in blocks, in order, for lists too long to
// hold whole.
void renderNightList(std::span<const NightMinimum> minima, StarList stars, double jd_night0,
                     const std::function<void(std::string_view)>& sink);

// "output/obs_YYYY_MM_DD-DD<suffix>.lst" from the dates of jd0 and jd0 + 1;
// the suffix follows the sort answer.
std::string nightListPath(const DateTime& first, const DateTime& second, const std::string& order);

// The dialogue once the night's Sun record is computed: a check that every
// star has minima (before the first prompt, so a faulty star ends the
// program first), minimal altitude, sort order, output device, then the
// minima between sunset and sunrise, output as they are found.
void runNightList(Console& console, StarList stars, const Observatory& obs,
                  const NightWindow& night, const SunRecord& sun, bool precise);

}  // namespace kelvarix
