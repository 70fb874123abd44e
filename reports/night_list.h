#pragma once
// The night list: every predicted minimum of every star that falls between
// sunset and sunrise with the star high enough, sorted as asked. One route
// serves the menu and the `night` command in every format: a list in
// catalogue order is made range by range of stars as it goes out, and never
// held; one sorted by name or time is gathered and sorted first.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "astro/calendar.h"
#include "catalogue/catalogue.h"
#include "common/console.h"
#include "night/astronomy.h"
#include "night/night_records.h"
#include "night/night_window.h"
#include "reports/report_output.h"

namespace kelvarix {

// What the night list keeps and in which order.
struct NightListChoice {
    double minAlt = 20;            // lowest star altitude at the minimum, degrees
    std::optional<double> maxSun;  // highest Sun altitude at the minimum, degrees; none: any
    std::string order;             // the sort answer: "t" by time, "n" by name, else catalogue order
};

// Appends the text of one kept minimum.
using MinimumText = std::function<void(std::string& out, const NightMinimum& minimum)>;

// The list of the night between sunset and sunrise (sun.bounds) with the
// run's astronomy, each kept minimum's text made by `text` on any core,
// handed to `output` as one ranged report. Throws Error at the first star
// with period 0, before output is called.
void makeNightList(const Astronomy& astronomy, StarList stars, const NightWindow& night, const SunRecord& sun,
                   const NightListChoice& choice, const MinimumText& text,
                   const std::function<void(const RangedReport&)>& output);

// The text line of a minimum: the name padded to 10 characters, "       ",
// the JD with five decimals, then the UT clock time and "P" or "S", e.g.
// "RZ Cas           2459002.36458       20 h 45.00 m       P\n".
void appendNightListLine(std::string& out, const NightMinimum& m, StarList stars, double jd_night0);

// Drops the minima at which the star stands lower than minAlt (degrees);
// keeps the order.
void keepHighEnough(NightMinima& minima, double minAlt);

// Sorts stably as the user answered: "t" by JD then name, "n" by name then
// JD (names by character code), any other answer keeps catalogue order.
void sortNightList(NightMinima& minima, StarList stars, const std::string& order);

// The lines of the minima, in their order, as one text.
std::string renderNightList(std::span<const NightMinimum> minima, StarList stars, double jd_night0);

// "output/obs_YYYY_MM_DD-DD<suffix>.lst" from the dates of jd0 and jd0 + 1;
// the suffix follows the sort answer.
std::string nightListPath(const DateTime& first, const DateTime& second, const std::string& order);

// The menu's dialogue once the night's Sun record is computed: a check that
// every star has minima (before the first prompt, so a faulty star ends the
// program first), minimal altitude, sort order, output device, then the
// list, output as it is made.
void runNightList(Console& console, const Astronomy& astronomy, StarList stars, const NightWindow& night,
                  const SunRecord& sun);

}  // namespace kelvarix
