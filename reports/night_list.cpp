#include "reports/night_list.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "common/memory.h"
#include "common/parallel.h"
#include "common/format.h"
#include "common/text.h"
#include "reports/report_output.h"
#include "reports/report_prompts.h"

namespace kelvarix {
namespace {

// A night of a big catalogue keeps hundreds of thousands of minima, so the
// lines are built without a temporary string per field.

// Appends value as printf's "%<width>.<precision>f" would print it.
// std::to_chars gives exactly printf's digits; a value that is not finite
// goes through strf for its unsigned "nan".
void appendFixed(std::string& out, double value, int width, int precision) {
    if (!std::isfinite(value)) {
        std::string field = "%";
        if (width > 0) field += std::to_string(width);
        field += '.';
        field += std::to_string(precision);
        field += 'f';
        out += strf(field, value);
        return;
    }
    char digits[400];  // the widest double with five decimals takes 315
    char* end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, precision).ptr;
    const auto length = static_cast<std::size_t>(end - digits);
    if (length < static_cast<std::size_t>(width)) out.append(static_cast<std::size_t>(width) - length, ' ');
    out.append(digits, length);
}

// "       %2.0f h %5.2f m       " with the clock time, then "P\n" or "S\n".
void appendTail(std::string& out, double jd, double jd_night0, double kind) {
    // A minimum after 0 h UT is moved back a day so that the clock time
    // comes out in [0, 24) for both halves of the night.
    double t = jd >= jd_night0 ? jd - 1.0 : jd;
    WholeAndMinutes clock = splitMinutes((t - jd_night0) * 24.0 + 24.0);
    out += "       ";
    appendFixed(out, clock.whole, 2, 0);
    out += " h ";
    appendFixed(out, clock.minutes, 5, 2);
    out += " m       ";
    out += kind == 0 ? "P\n" : "S\n";
}

// The name padded to 10 characters, then "       %.5f" with the JD.
void appendNameAndJd(std::string& out, const std::string& name, double jd) {
    out += name;
    std::size_t chars = charCount(name);
    if (chars < 10) out.append(10 - chars, ' ');
    out += "       ";
    appendFixed(out, jd, 0, 5);
}

// The night between the sunset and the sunrise bounds, as JDs.
struct NightBounds {
    double sunset;
    double sunrise;
};

NightBounds nightBounds(double jd_night0, double sunRise, double sunSet) {
    return {jd_night0 - 1.0 + sunSet / 24.0, jd_night0 + sunRise / 24.0};
}

// Whether a minimum at t, with the star at altitude alt, goes into the list:
// both time tests strict (a NaN bound keeps nothing), the altitude inclusive.
bool listed(double t, double alt, const NightBounds& night, double minAlt) {
    return t > night.sunset && t < night.sunrise && alt >= minAlt;
}

// A kept minimum before its line is made: the star's name, the JD and the
// kind.
struct Kept {
    const std::string* name;
    double jd;
    double kind;
};

std::vector<Kept> keptMinima(const std::vector<Star>& stars, const NightBounds& night, double minAlt) {
    std::vector<Kept> kept;
    for (const Star& star : stars) {
        const StarMinima& minima = star.min;
        for (std::size_t i = 0; i < minima.size(); ++i)
            if (listed(minima.jd[i], minima.alt[i], night, minAlt))
                kept.push_back({&star.name, minima.jd[i], minima.kind[i]});
    }
    return kept;
}

// The sort of either kind of entry, reading the name and the JD through the
// given functions.
template <class Entry, class NameOf>
void sortByOrder(std::vector<Entry>& entries, const std::string& order, NameOf nameOf) {
    // std::string compares chars as unsigned bytes, which for UTF-8 text is
    // the order of the character codes.
    if (order == "t") {
        std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
            if (a.jd != b.jd) return a.jd < b.jd;
            return nameOf(a) < nameOf(b);
        });
    } else if (order == "n") {
        std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
            if (nameOf(a) != nameOf(b)) return nameOf(a) < nameOf(b);
            return a.jd < b.jd;
        });
    }
}

// The length of a line with a name of at most 10 characters.
constexpr std::size_t kUsualLine = 58;

// Room for the report of `lines` lines of the usual length; a report of many
// megabytes is made ready on all cores.
std::string reportBuffer(std::size_t lines) {
    std::string report;
    report.reserve(lines * kUsualLine);
    prepareBigBuffer(report.data(), report.capacity());
    return report;
}

// The report's lines of the kept minima, made in pieces on all cores: first
// the length of each piece's text, then each piece writes its lines straight
// to their place in the report (no text per piece to join and give back).
std::string listReport(const std::vector<Kept>& kept, double jd_night0) {
    constexpr std::size_t kLinesPerPiece = 16384;
    const std::size_t pieces = (kept.size() + kLinesPerPiece - 1) / kLinesPerPiece;
    auto eachLine = [&](std::size_t piece, auto&& use) {
        const std::size_t first = piece * kLinesPerPiece;
        const std::size_t last = std::min(kept.size(), first + kLinesPerPiece);
        std::string line;
        for (std::size_t i = first; i < last; ++i) {
            line.clear();
            appendNameAndJd(line, *kept[i].name, kept[i].jd);
            appendTail(line, kept[i].jd, jd_night0, kept[i].kind);
            use(line);
        }
    };
    std::vector<std::size_t> startOfPiece(pieces + 1, 0);
    forEachPiece(pieces, [&](std::size_t piece) {
        eachLine(piece, [&](const std::string& line) { startOfPiece[piece + 1] += line.size(); });
    });
    for (std::size_t piece = 0; piece < pieces; ++piece) startOfPiece[piece + 1] += startOfPiece[piece];

    std::string report;
    report.reserve(startOfPiece[pieces]);
    prepareBigBuffer(report.data(), startOfPiece[pieces]);
    report.resize(startOfPiece[pieces]);
    forEachPiece(pieces, [&](std::size_t piece) {
        char* at = report.data() + startOfPiece[piece];
        eachLine(piece, [&](const std::string& line) { at = std::copy(line.begin(), line.end(), at); });
    });
    return report;
}

}  // namespace

std::string minimumTail(double jd, double jd_night0, double kind) {
    std::string tail;
    appendTail(tail, jd, jd_night0, kind);
    return tail;
}

std::vector<NightListEntry> selectMinima(const std::vector<Star>& stars, double jd_night0,
                                         double sunRise, double sunSet, double minAlt) {
    std::vector<NightListEntry> entries;
    for (const Kept& k : keptMinima(stars, nightBounds(jd_night0, sunRise, sunSet), minAlt))
        entries.push_back({*k.name, k.jd, minimumTail(k.jd, jd_night0, k.kind)});
    return entries;
}

void sortEntries(std::vector<NightListEntry>& entries, const std::string& order) {
    sortByOrder(entries, order, [](const NightListEntry& e) -> const std::string& { return e.name; });
}

std::string nightListReport(const std::vector<NightListEntry>& entries) {
    std::string report = reportBuffer(entries.size());
    for (const NightListEntry& entry : entries) {
        appendNameAndJd(report, entry.name, entry.jd);
        report += entry.tail;
    }
    return report;
}

std::string nightListPath(const DateTime& first, const DateTime& second, const std::string& order) {
    std::string suffix = order == "t" ? "_time" : order == "n" ? "_name" : "_catalog";
    return std::string(kReportDirectory) + "/" +
           strf("obs_%d_%02d_%02d-%02d", first.year, first.month, first.day, second.day) + suffix +
           ".lst";
}

void runNightList(Console& console, const std::vector<Star>& stars, const Observatory& obs,
                  const NightWindow& night, const SunRecord& sun) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const NightBounds bounds = nightBounds(night.jd_night0, sun.rise.value_or(nan), sun.set.value_or(nan));
    // The minima of the stars' night, but only those between sunset and
    // sunrise, and straight into one list rather than into every star's min;
    // before the first prompt, so that a faulty star ends the program first.
    const std::vector<NightMinimum> minima = minimaBetween(stars, night, obs, bounds.sunset, bounds.sunrise);
    DateTime first = jd2date(night.jd0);
    DateTime second = jd2date(night.jd0 + 1);

    // The same selection, order and lines as selectMinima, sortEntries and
    // nightListReport, with each line's text made only once, in the report.
    double minAlt = askNumber(console, "Minimal altitude (20 deg.) ", 20.0);
    std::vector<Kept> kept;
    kept.reserve(static_cast<std::size_t>(std::count_if(
        minima.begin(), minima.end(), [&](const NightMinimum& m) { return listed(m.jd, m.alt, bounds, minAlt); })));
    prepareBigBuffer(kept.data(), kept.capacity() * sizeof(Kept));
    for (const NightMinimum& m : minima)
        if (listed(m.jd, m.alt, bounds, minAlt)) kept.push_back({&stars[m.star].name, m.jd, m.kind});

    std::string order = console.ask("Sort output by catalog (c) / name (n) / time (t) ");
    sortByOrder(kept, order, [](const Kept& k) -> const std::string& { return *k.name; });
    std::string report = listReport(kept, night.jd_night0);

    if (console.ask("Output device: file (f) / screen (s) ") == "f")
        saveReport(console, nightListPath(first, second, order), report);
    else
        showReport(console, report);
}

}  // namespace kelvarix
