#include "reports/star_search.h"

#include <cmath>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "astro/horizon.h"
#include "astro/sun.h"
#include "common/error.h"
#include "common/files.h"
#include "common/format.h"
#include "common/numeric.h"
#include "reports/report_output.h"
#include "reports/report_prompts.h"

namespace kelvarix {
namespace {

std::string clockTime(const DateTime& d) { return fmt::format("{:02d}:{:02d}", d.hour, d.minute); }

std::string refusalLine(const std::string& name, const std::string& reason) {
    return "Star \"" + name + "\" cannot be searched: " + reason;
}

// Reasons the loop over candidates could not end or could not be computed.
std::string checkSearch(const Star& star, const SearchLimits& limits) {
    if (!std::isfinite(star.p) || star.p <= 0)
        return fmt::format("its period ({:g} days) is not a positive number", Num{star.p});
    if (!std::isfinite(limits.maxTime))
        return fmt::format("the search interval ({:g} days) is not a finite number", Num{limits.maxTime});
    if (std::isnan(limits.minAlt)) return "the minimal altitude is not a number";
    if (std::isnan(limits.maxSun)) return "the maximal Sun altitude is not a number";
    return {};
}

// The three instants of the span to observe around the minimum at jd: the
// eclipse's start, middle and end, or those of the part chosen.
struct Eclipse {
    double at[3];
};
Eclipse eclipseAround(double jd, const Star& star, const Cover& cover) {
    double half = star.dur / 2.0 * star.p;
    switch (cover.part) {
        case Cover::Part::ingress: return {{jd - half, jd - half / 2.0, jd}};
        case Cover::Part::egress: return {{jd, jd + half / 2.0, jd + half}};
        case Cover::Part::minimum: return {{jd - cover.hours / 24.0, jd, jd + cover.hours / 24.0}};
        case Cover::Part::full: break;
    }
    return {{jd - half, jd, jd + half}};
}

// Tests the candidate; fills the altitudes of `minimum` when it is accepted.
bool observable(const Eclipse& eclipse, const Star& star, SearchSky& sky, const SearchLimits& limits,
                ObservableMinimum& minimum) {
    for (int i = 0; i < 3; ++i) {
        double starAlt = roundHalfEven(sky.starAltitude(star, eclipse.at[i]));
        if (starAlt < limits.minAlt) return false;
        double sunAlt = sky.sunAltitude(eclipse.at[i]);
        if (sunAlt > limits.maxSun) return false;
        minimum.starAlt[i] = starAlt;
        minimum.sunAlt[i] = roundHalfEven(sunAlt);
    }
    return true;
}

const Star* findStar(std::span<const Star> stars, const std::string& name) {
    for (const Star& star : stars)
        if (star.name == name) return &star;
    return nullptr;
}

// One star's search and its output. Interactive: the output device is asked
// after the search, and a refusal or an unknown name is followed by the
// pause. Otherwise (all-stars mode) the report goes to the file and nothing
// is asked.
void searchAndReport(Console& console, const Star* star, SearchSky& sky,
                     const NightWindow& night, const std::string& name,
                     const SearchLimits& limits, bool interactive) {
    if (!star) {
        console.line("Star \"" + name + "\" not found in catalog!");
        console.pause();
        return;
    }
    // The lines go to a temporary file as they are found, so that a search
    // for millions of minima holds none of them in memory.
    Spool lines;
    try {
        const long long found = searchStar(*star, night.jd0, limits, sky,
                                           [&](const ObservableMinimum& m) { lines.append(searchLine(m)); });
        if (found == 0) lines.append(renderSearch({}));
    } catch (const Error& refusal) {
        console.line(refusal.what());
        if (interactive) console.pause();
        return;
    }
    std::string path = starSearchPath(name);
    if (!interactive || console.ask("Output device: file (f) / screen (s) ") == "f")
        saveReport(console, path, lines);
    else
        showReport(console, lines);
}

}  // namespace

std::string searchLine(const ObservableMinimum& m) {
    return fmt::format("{:.5f}       {:02d}.{:02d}.{}    {} - {} - {}        {}    "
                       "{:2d} - {:2d} - {:2d} deg        Sun: {:3d} - {:3d} - {:3d} deg\n",
                       Num{m.jd}, m.middle.day, m.middle.month, m.middle.year, clockTime(m.start),
                       clockTime(m.middle), clockTime(m.end), m.kind == MinimumKind::secondary ? 'S' : 'P',
                       Num{m.starAlt[0]}, Num{m.starAlt[1]}, Num{m.starAlt[2]}, Num{m.sunAlt[0]},
                       Num{m.sunAlt[1]}, Num{m.sunAlt[2]});
}

bool isSecondary(double jd, double t0, double p) {
    double phase = rem(jd - t0, p) / p;
    return roundHalfEven(phase * 100.0) == 50.0;
}

long long searchStar(const Star& star, double jd0, const SearchLimits& limits, SearchSky& sky,
                     const std::function<void(const ObservableMinimum&)>& onFound) {
    if (std::string reason = checkSearch(star, limits); !reason.empty())
        throw Error(refusalLine(star.name, reason));

    // The minimum, primary or secondary, nearest to jd0.
    double jd = star.t0 + roundHalfEven(2.0 * (jd0 - star.t0) / star.p) / 2.0 * star.p;
    if (!std::isfinite(jd) || jd + star.p / 2.0 == jd)
        throw Error(refusalLine(star.name, fmt::format("its period ({:g} days) is too short to step "
                                                       "from minimum to minimum at these dates",
                                                       Num{star.p})));
    const double last = jd0 + limits.maxTime;

    long long found = 0;
    long long examined = 0;
    while (found < limits.n) {
        if (examined == kMaxCandidates)
            throw Error(refusalLine(star.name, fmt::format("the search examined {} minima, up to JD {:.5f}, "
                                                           "and found {} observable without finishing; "
                                                           "shorten the search interval",
                                                           kMaxCandidates, Num{jd}, found)));
        ++examined;
        const Eclipse rough = eclipseAround(jd, star, limits.cover);
        if (!sky.mayPass(star, rough.at, limits.minAlt, limits.maxSun)) {
            jd += star.p / 2.0;
            if (jd > last) break;
            continue;
        }
        const double seen = sky.observed(star, jd);
        sky.candidate(seen);
        Eclipse eclipse = eclipseAround(seen, star, limits.cover);
        ObservableMinimum minimum;
        if (observable(eclipse, star, sky, limits, minimum)) {
            minimum.jd = seen;
            for (int i = 0; i < 3; ++i) minimum.at[i] = eclipse.at[i];
            try {
                minimum.start = jd2date(eclipse.at[0]);
                minimum.middle = jd2date(eclipse.at[1]);
                minimum.end = jd2date(eclipse.at[2]);
            } catch (const Error&) {
                // Only absurd elements or intervals walk off the calendar.
                throw Error(refusalLine(star.name, fmt::format("its eclipse at JD {:.12g} falls outside "
                                                               "the years 1 to 9999", Num{seen})));
            }
            minimum.kind = isSecondary(jd, star.t0, star.p) ? MinimumKind::secondary : MinimumKind::primary;
            onFound(minimum);
            ++found;
        }
        jd += star.p / 2.0;
        if (jd > last) break;
    }
    return found;
}

std::vector<ObservableMinimum> searchStar(const Star& star, double jd0, const SearchLimits& limits,
                                          SearchSky& sky) {
    std::vector<ObservableMinimum> found;
    searchStar(star, jd0, limits, sky, [&](const ObservableMinimum& m) { found.push_back(m); });
    return found;
}

std::string renderSearch(const std::vector<ObservableMinimum>& found) {
    if (found.empty()) return "Nothing found!";
    std::string report;
    for (const ObservableMinimum& minimum : found) report += searchLine(minimum);
    return report;
}

std::string starSearchPath(const std::string& name) {
    // Percent-encoding is reversible, so names that differ give files that
    // differ ("A/B" and "A_B" once both wrote obs_A_B.lst).
    static const char* const kHex = "0123456789ABCDEF";
    std::string fileName;
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == '%' || byte < 0x20 || byte == 0x7f) {
            fileName += '%';
            fileName += kHex[byte >> 4];
            fileName += kHex[byte & 15];
        } else {
            fileName += c;
        }
    }
    return std::string(kReportDirectory) + "/obs_" + fileName + ".lst";
}

void runStarSearch(Console& console, std::span<const Star> stars, const Observatory& obs,
                   const NightWindow& night, bool precise) {
    std::string name = console.ask("Select star (* = all): ");
    SearchLimits limits;
    limits.minAlt = askNumber(console, "Minimal altitude (20 deg.) ", 20.0);
    limits.maxSun = askNumber(console, "Maximal Sun altitude (-10 deg.) ", -10.0);
    limits.maxTime = askNumber(console, "Maximum search interval (365 days) ", 365.0);
    limits.n = askWhole(console, "Number of observations (20) ", 20);

    std::unique_ptr<SearchSky> sky;
    if (precise) sky = std::make_unique<PreciseSearchSky>(obs);
    else sky = std::make_unique<StandardSearchSky>(obs, SunCoordinates);

    if (name == "*") {
        // Each star by its name, so a name listed twice searches its first
        // entry each time. The first entry of every name is looked up once,
        // not by a scan of the catalogue per star.
        std::unordered_map<std::string_view, const Star*> firstByName;
        firstByName.reserve(stars.size());
        for (const Star& star : stars) firstByName.emplace(star.name, &star);
        for (const Star& star : stars)
            searchAndReport(console, firstByName.at(star.name), *sky, night, star.name, limits, false);
        return;
    }
    searchAndReport(console, findStar(stars, name), *sky, night, name, limits, true);
}

}  // namespace kelvarix
