#pragma once
// The star observation search: walking from the minimum nearest to jd0
// through a star's minima, half a period at a time, and listing those whose
// whole eclipse happens with the star high and the Sun low.
#include <functional>
#include <memory>
#include <span>
#include <optional>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "night/astronomy.h"
#include "night/minima.h"
#include "night/night_window.h"
#include "catalogue/catalogue.h"
#include "common/console.h"
#include "reports/minimum_details.h"

namespace kelvarix {

// What of an eclipse must be observable: the whole eclipse (the menu's
// rule), its first half (start to minimum), its second half, or the minimum
// ± hours.
struct Cover {
    enum class Part { full, ingress, egress, minimum } part = Part::full;
    double hours = 0;  // with minimum: the minimum ± this many hours
};

struct SearchLimits {
    double minAlt = 20;    // lowest star altitude, degrees
    double maxSun = -10;   // highest Sun altitude, degrees
    double maxTime = 365;  // search interval after jd0, days
    long long n = 20;      // observable minima wanted
    Cover cover;           // the span that must be observable
};

// No search examines more candidate minima than this. A century's search
// for a binary of a 0.01-day period needs about seven million; the bound
// only stops input that would otherwise run for hours or for ever (a second
// or two of work before the refusal).
inline constexpr long long kMaxCandidates = 10'000'000;

// One accepted minimum as printed: its JD, the dates of the eclipse's start,
// middle and end (UT), its kind and the rounded star and Sun altitudes at
// the three instants.
struct ObservableMinimum {
    double jd = 0;
    DateTime start, middle, end;
    MinimumKind kind = MinimumKind::primary;
    double starAlt[3] = {0, 0, 0};
    double sunAlt[3] = {0, 0, 0};
    double at[3] = {0, 0, 0};  // JDs (UT) of the span's start, middle and end
};

// The report line of one accepted minimum, ending in a newline.
std::string searchLine(const ObservableMinimum& minimum);

// True when the minimum at jd is a secondary one: its phase, rounded to two
// decimals, is 0.5.
bool isSecondary(double jd, double t0, double p);

// Searches the star's minima from the one nearest to jd0, half a period at
// a time, and hands those observable to onFound in order, at most limits.n,
// returning their number; sky gives each candidate's instant and the
// altitudes at its eclipse, the same whatever it served before. Throws
// Error with the one-line reason ("Star "NAME" cannot be searched: ...")
// when the search cannot be done.
long long searchStar(const Star& star, double jd0, const SearchLimits& limits, SearchSky& sky,
                     const std::function<void(const ObservableMinimum&)>& onFound);

// The same, gathering the minima found.
std::vector<ObservableMinimum> searchStar(const Star& star, double jd0, const SearchLimits& limits,
                                          SearchSky& sky);

// The accepted minima's lines, or "Nothing found!" when there are none.
std::string renderSearch(const std::vector<ObservableMinimum>& found);

// "output/obs_<name>.lst" with the name's "/", "\\", "%" and control
// characters encoded as "%2F", "%5C", "%25", "%1B"…: the file lands directly
// in output/, and two different names never share a file.
std::string starSearchPath(std::string_view name);

// The first star of the name, in catalogue order.
std::optional<Star> findStar(StarList stars, std::string_view name);

// The all-stars search: every star of the catalogue, in catalogue order, by
// its name (a name listed twice searches its first entry each time, and its
// file is written twice), the report saved to starSearchPath(name) with
// saveReport's lines, or the refusal told in one line. The searches run on
// all cores a batch at a time, each file written on the core that searched
// its star and put in place in catalogue order; files and lines come out as
// one search after another would leave them. A failure (a file that cannot
// be written) ends the run at its star, after the files and lines of the
// stars before it, and leaves the older files of the stars after it as
// they were.
void saveEveryStarSearch(Console& console, const Astronomy& astronomy, StarList stars, double jd0,
                         const SearchLimits& limits);

// The same searches for the exports: every minimum found described by
// `describe` (on the core that found it), in catalogue order; refusals told
// on the console in that order.
std::vector<MinimumDetails> describeEveryStarSearch(
    Console& console, const Astronomy& astronomy, StarList stars, double jd0, const SearchLimits& limits,
    const std::function<MinimumDetails(const Star&, const ObservableMinimum&)>& describe);

// The interactive search: the five prompts, then one star (with the output
// device prompt) or, for "*", every star into its own file.
void runStarSearch(Console& console, const Astronomy& astronomy, StarList stars, const NightWindow& night);

}  // namespace kelvarix
