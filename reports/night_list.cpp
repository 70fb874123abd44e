#include "reports/night_list.h"

#include <algorithm>
#include <array>

#include "common/format.h"
#include "common/parallel.h"
#include "common/text.h"
#include "reports/report_prompts.h"

namespace kelvarix {
namespace {

// A line with a name of up to 10 characters takes 58 bytes.
constexpr std::size_t kTypicalLineBytes = 64;

// The minima kept, whatever the order: the star high enough (the finder's
// test) and the Sun low enough.
struct Keep {
    const Astronomy& astronomy;
    std::optional<double> maxSun;
    bool operator()(const NightMinimum& m) const { return !maxSun || astronomy.sunAltitude(m.jd) <= *maxSun; }
};

// The texts of a list in catalogue order, made range by range of stars as
// the list is written: no list of minima is held, however many there are.
RangedReport inCatalogueOrder(const MinimaFinder& finder, StarList stars, const AltitudeAtLeast& high,
                              const Keep& keep, const MinimumText& text) {
    // About a quarter of a big catalogue's stars give a line in a night;
    // room for half a line each spares growing the text where more do.
    constexpr std::size_t kTypicalStarBytes = kTypicalLineBytes / 2;
    return {stars.size(),
            [&finder, &high, &keep, &text](std::size_t first, std::size_t last, std::string& out) {
                std::array<NightMinimum, WindowMinima::kMost> found;
                for (std::size_t i = first; i < last; ++i) {
                    const NightMinimum* end = finder.findHighEnough(i, high, found.data());
                    for (const NightMinimum* m = found.data(); m != end; ++m)
                        if (keep(*m)) text(out, *m);
                }
            },
            kTypicalStarBytes};
}

// The texts of minima already kept and ordered.
RangedReport ofMinima(std::span<const NightMinimum> minima, const MinimumText& text) {
    return {minima.size(),
            [minima, &text](std::size_t first, std::size_t last, std::string& out) {
                for (std::size_t i = first; i < last; ++i) text(out, minima[i]);
            },
            kTypicalLineBytes};
}

// Whether the sort answer asks for an order other than the catalogue's.
bool sortedByNameOrTime(const std::string& order) { return order == "t" || order == "n"; }

}  // namespace

void makeNightList(const Astronomy& astronomy, StarList stars, const NightWindow& night, const SunRecord& sun,
                   const NightListChoice& choice, const MinimumText& text,
                   const std::function<void(const RangedReport&)>& output) {
    const std::unique_ptr<MinimaFinder> finder =
        astronomy.minimaFinder(stars, night, OpenSpan{sun.bounds.sunset, sun.bounds.sunrise});
    const Keep keep{astronomy, choice.maxSun};
    if (sortedByNameOrTime(choice.order)) {
        NightMinima minima = minimaOfAllStars(stars.size(), *finder);
        keepHighEnough(minima, choice.minAlt);
        if (choice.maxSun) eraseIfInOrder(minima, [&](const NightMinimum& m) { return !keep(m); });
        sortNightList(minima, stars, choice.order);
        output(ofMinima(minima, text));
    } else {
        const AltitudeAtLeast high(choice.minAlt);
        output(inCatalogueOrder(*finder, stars, high, keep, text));
    }
}

// The name padded to 10 characters, "       {:.5f}" with the JD,
// "       {:2.0f} h {:5.2f} m       " with the clock time, then "P\n" or
// "S\n".
void appendNightListLine(std::string& out, const NightMinimum& m, StarList stars, double jd_night0) {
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

void keepHighEnough(NightMinima& minima, double minAlt) {
    eraseIfInOrder(minima, [&](const NightMinimum& m) { return !(m.alt >= minAlt); });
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

std::string renderNightList(std::span<const NightMinimum> minima, StarList stars, double jd_night0) {
    std::string report;
    renderRanged(ofMinima(minima, [&](std::string& out, const NightMinimum& m) {
                     appendNightListLine(out, m, stars, jd_night0);
                 }),
                 [&](std::string_view block) { report += block; });
    return report;
}

std::string nightListPath(const DateTime& first, const DateTime& second, const std::string& order) {
    std::string suffix = order == "t" ? "_time" : order == "n" ? "_name" : "_catalog";
    return fmt::format("{}/obs_{}_{:02d}_{:02d}-{:02d}{}.lst", kReportDirectory, first.year, first.month,
                       first.day, second.day, suffix);
}

void runNightList(Console& console, const Astronomy& astronomy, StarList stars, const NightWindow& night,
                  const SunRecord& sun) {
    // A star that has no minima (a period of 0) ends the program before the
    // first prompt.
    checkMinima(stars);
    const DateTime first = jd2date(night.jd0);
    const DateTime second = jd2date(night.jd0 + 1);
    NightListChoice choice;
    choice.minAlt = askNumber(console, "Minimal altitude (20 deg.) ", 20.0);
    choice.order = console.ask("Sort output by catalog (c) / name (n) / time (t) ");
    const bool toFile = console.ask("Output device: file (f) / screen (s) ") == "f";
    // The list goes out a range of lines at a time, so its text is never
    // held whole; to a file, each range is written while later ones are made.
    auto output = [&](const RangedReport& lines) {
        if (toFile) {
            saveReport(console, nightListPath(first, second, choice.order), lines);
        } else {
            showReport(console, [&](const std::function<void(std::string_view)>& sink) { renderRanged(lines, sink); });
        }
    };
    const MinimumText line = [&](std::string& out, const NightMinimum& m) {
        appendNightListLine(out, m, stars, night.jd_night0);
    };
    makeNightList(astronomy, stars, night, sun, choice, line, output);
}

}  // namespace kelvarix
