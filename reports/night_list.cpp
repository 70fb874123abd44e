#include "reports/night_list.h"

#include <algorithm>
#include <array>

#include "common/parallel.h"
#include "astro/horizon.h"
#include "precise/sun_moon.h"
#include "astro/sun.h"
#include "night/precise_night.h"
#include "night/star_night.h"
#include "common/format.h"
#include "common/text.h"
#include "reports/report_output.h"
#include "reports/report_prompts.h"

namespace kelvarix {
namespace {

// A night of a big catalogue keeps hundreds of thousands of minima, so a
// line is put together after its name in a buffer of its own and appended
// at once, without a temporary string per field.

// The name padded to 10 characters, "       {:.5f}" with the JD,
// "       {:2.0f} h {:5.2f} m       " with the clock time, then "P\n" or
// "S\n".
void appendLine(std::string& out, const NightMinimum& m, StarList stars, double jd_night0) {
    const std::string_view name = stars.name(m.star);
    out += name;
    const std::size_t chars = charCount(name);
    if (chars < 10) out.append(10 - chars, ' ');
    constexpr std::string_view kGap = "       ";
    char text[3 * kMostFixedChars + 32];
    char* end = std::copy(kGap.begin(), kGap.end(), text);
    end = writeFixed(end, m.jd, 0, 5);
    end = std::copy(kGap.begin(), kGap.end(), end);
    // A minimum after 0 h UT is moved back a day so that the clock time
    // comes out in [0, 24) for both halves of the night.
    const double t = m.jd >= jd_night0 ? m.jd - 1.0 : m.jd;
    end = writeHoursAndMinutes(end, (t - jd_night0) * 24.0 + 24.0);
    end = std::copy(kGap.begin(), kGap.end(), end);
    *end++ = m.kind == MinimumKind::primary ? 'P' : 'S';
    *end++ = '\n';
    out.append(text, end);
}

// A line with a name of up to 10 characters takes 58 bytes.
constexpr std::size_t kTypicalLineBytes = 64;

// The list's lines, made in ranges on all cores.
RangedReport nightListLines(std::span<const NightMinimum> minima, StarList stars, double jd_night0) {
    return {minima.size(),
            [=](std::size_t first, std::size_t last, std::string& out) {
                for (std::size_t i = first; i < last; ++i) appendLine(out, minima[i], stars, jd_night0);
            },
            kTypicalLineBytes};
}

// The lines of a list in catalogue order, made range by range of stars as
// the list is written: no list of minima is held, however many there are.
template <class Finder>
RangedReport linesInCatalogueOrder(const Finder& finder, StarList stars, const AltitudeAtLeast& high,
                                   double jd_night0) {
    // About a quarter of a big catalogue's stars give a line in a night;
    // room for half a line each spares growing the text where more do.
    constexpr std::size_t kTypicalStarBytes = kTypicalLineBytes / 2;
    return {stars.size(),
            [&finder, stars, &high, jd_night0](std::size_t first, std::size_t last, std::string& out) {
                std::array<NightMinimum, WindowMinima::kMost> found;
                for (std::size_t i = first; i < last; ++i) {
                    const NightMinimum* end = finder.findHighEnough(i, high, found.data());
                    for (const NightMinimum* m = found.data(); m != end; ++m) appendLine(out, *m, stars, jd_night0);
                }
            },
            kTypicalStarBytes};
}

// Whether the sort answer asks for an order other than the catalogue's.
bool sortedByNameOrTime(const std::string& order) { return order == "t" || order == "n"; }

// Hands the lines of the night list to `output`: a list sorted by name or
// time is gathered and sorted first; one in catalogue order is made as it is
// written.
template <class Finder>
void outputNightList(const Finder& finder, StarList stars, double minAlt, const std::string& order,
                     double jd_night0, const std::function<void(const RangedReport&)>& output) {
    if (sortedByNameOrTime(order)) {
        NightMinima minima = minimaOfAllStars(stars.size(), finder);
        keepHighEnough(minima, minAlt);
        sortNightList(minima, stars, order);
        output(nightListLines(minima, stars, jd_night0));
    } else {
        const AltitudeAtLeast high(minAlt);
        output(linesInCatalogueOrder(finder, stars, high, jd_night0));
    }
}

}  // namespace

NightMinima nightMinima(StarList stars, const Observatory& obs,
                        const NightWindow& night, const SunRecord& sun, bool precise) {
    const NightBounds bounds = nightBounds(night, sun);
    if (precise) return preciseMinimaBetween(stars, night, obs, bounds.sunset, bounds.sunrise);
    return minimaBetween(stars, night, obs, bounds.sunset, bounds.sunrise);
}

void keepHighEnough(NightMinima& minima, double minAlt) {
    eraseIfInOrder(minima, [&](const NightMinimum& m) { return !(m.alt >= minAlt); });
}

void keepSunBelow(NightMinima& minima, const Observatory& obs, double maxSun, bool precise) {
    const Observatory site = obs;
    eraseIfInOrder(minima, [&](const NightMinimum& m) {
        double sunAlt;
        if (precise) {
            sunAlt = precise::sunTopocentric(m.jd, site).altitudeDeg;
        } else {
            const Equatorial sun = SunCoordinates(m.jd);
            sunAlt = EQ2Alt(m.jd, sun.ra, sun.de, obs.lon, obs.lat);
        }
        return !(sunAlt <= maxSun);
    });
}

void sortNightList(NightMinima& minima, StarList stars,
                   const std::string& order) {
    // std::string compares chars as unsigned bytes, which for UTF-8 text is
    // the order of the character codes.
    // The catalogue order (star, then the minimum's slot) breaks the last
    // ties, which makes an in-place sort give a stable sort's order without
    // a stable sort's buffer as big as the list.
    auto name = [&](const NightMinimum& m) { return stars.name(m.star); };
    auto catalogueOrder = [](const NightMinimum& a, const NightMinimum& b) {
        return a.star != b.star ? a.star < b.star : a.slot < b.slot;
    };
    if (order == "t") {
        std::sort(minima.begin(), minima.end(), [&](const NightMinimum& a, const NightMinimum& b) {
            if (a.jd != b.jd) return a.jd < b.jd;
            if (a.star != b.star && name(a) != name(b)) return name(a) < name(b);
            return catalogueOrder(a, b);
        });
    } else if (order == "n") {
        std::sort(minima.begin(), minima.end(), [&](const NightMinimum& a, const NightMinimum& b) {
            if (a.star != b.star && name(a) != name(b)) return name(a) < name(b);
            if (a.jd != b.jd) return a.jd < b.jd;
            return catalogueOrder(a, b);
        });
    }
}

void renderNightList(std::span<const NightMinimum> minima, StarList stars, double jd_night0,
                     const std::function<void(std::string_view)>& sink) {
    renderRanged(nightListLines(minima, stars, jd_night0), sink);
}

std::string renderNightList(std::span<const NightMinimum> minima, StarList stars,
                            double jd_night0) {
    std::string report;
    renderNightList(minima, stars, jd_night0, [&](std::string_view block) { report += block; });
    return report;
}


std::string nightListPath(const DateTime& first, const DateTime& second, const std::string& order) {
    std::string suffix = order == "t" ? "_time" : order == "n" ? "_name" : "_catalog";
    return fmt::format("{}/obs_{}_{:02d}_{:02d}-{:02d}{}.lst", kReportDirectory, first.year, first.month,
                       first.day, second.day, suffix);
}

void runNightList(Console& console, StarList stars, const Observatory& obs,
                  const NightWindow& night, const SunRecord& sun, bool precise) {
    // A star that has no minima (a period of 0) ends the program before the
    // first prompt.
    checkMinima(stars);
    const DateTime first = jd2date(night.jd0);
    const DateTime second = jd2date(night.jd0 + 1);
    const double minAlt = askNumber(console, "Minimal altitude (20 deg.) ", 20.0);
    const std::string order = console.ask("Sort output by catalog (c) / name (n) / time (t) ");
    const bool toFile = console.ask("Output device: file (f) / screen (s) ") == "f";
    // The list goes out a range of lines at a time, so its text is never
    // held whole; to a file, each range is written while later ones are made.
    auto output = [&](const RangedReport& lines) {
        if (toFile) {
            saveReport(console, nightListPath(first, second, order), lines);
        } else {
            showReport(console, [&](const std::function<void(std::string_view)>& sink) { renderRanged(lines, sink); });
        }
    };
    const NightBounds bounds = nightBounds(night, sun);
    if (precise) {
        const PreciseMinimaBetween finder(stars, night, obs, bounds.sunset, bounds.sunrise);
        outputNightList(finder, stars, minAlt, order, night.jd_night0, output);
    } else {
        const MinimaBetween finder(stars, night, obs, bounds.sunset, bounds.sunrise);
        outputNightList(finder, stars, minAlt, order, night.jd_night0, output);
    }
}

}  // namespace kelvarix
