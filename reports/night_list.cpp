#include "reports/night_list.h"

#include <algorithm>
#include <limits>

#include "common/format.h"
#include "common/text.h"
#include "reports/report_output.h"
#include "reports/report_prompts.h"

namespace kelvarix {

std::string minimumTail(double jd, double jd_night0, double kind) {
    // A minimum after 0 h UT is moved back a day so that the clock time
    // comes out in [0, 24) for both halves of the night.
    double t = jd >= jd_night0 ? jd - 1.0 : jd;
    WholeAndMinutes clock = splitMinutes((t - jd_night0) * 24.0 + 24.0);
    return strf("       %2.0f h %5.2f m       ", clock.whole, clock.minutes) +
           (kind == 0 ? "P\n" : "S\n");
}

std::vector<NightListEntry> selectMinima(const std::vector<Star>& stars, double jd_night0,
                                         double sunRise, double sunSet, double minAlt) {
    const double sunriseBound = jd_night0 + sunRise / 24.0;
    const double sunsetBound = jd_night0 - 1.0 + sunSet / 24.0;
    std::vector<NightListEntry> entries;
    for (const Star& star : stars) {
        const StarMinima& minima = star.min;
        for (std::size_t i = 0; i < minima.size(); ++i) {
            double t = minima.jd[i];
            if (t > sunsetBound && t < sunriseBound && minima.alt[i] >= minAlt)
                entries.push_back({star.name, t, minimumTail(t, jd_night0, minima.kind[i])});
        }
    }
    return entries;
}

void sortEntries(std::vector<NightListEntry>& entries, const std::string& order) {
    // std::string compares chars as unsigned bytes, which for UTF-8 text is
    // the order of the character codes.
    if (order == "t") {
        std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
            if (a.jd != b.jd) return a.jd < b.jd;
            return a.name < b.name;
        });
    } else if (order == "n") {
        std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
            if (a.name != b.name) return a.name < b.name;
            return a.jd < b.jd;
        });
    }
}

std::string nightListReport(const std::vector<NightListEntry>& entries) {
    std::string report;
    for (const NightListEntry& entry : entries)
        report += padRight(entry.name, 10) + strf("       %.5f", entry.jd) + entry.tail;
    return report;
}

std::string nightListPath(const DateTime& first, const DateTime& second, const std::string& order) {
    std::string suffix = order == "t" ? "_time" : order == "n" ? "_name" : "_catalog";
    return std::string(kReportDirectory) + "/" +
           strf("obs_%d_%02d_%02d-%02d", first.year, first.month, first.day, second.day) + suffix +
           ".lst";
}

void runNightList(Console& console, const std::vector<Star>& stars, const NightWindow& night,
                  const SunRecord& sun) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    DateTime first = jd2date(night.jd0);
    DateTime second = jd2date(night.jd0 + 1);

    double minAlt = askNumber(console, "Minimal altitude (20 deg.) ", 20.0);
    std::vector<NightListEntry> entries =
        selectMinima(stars, night.jd_night0, sun.rise.value_or(nan), sun.set.value_or(nan), minAlt);

    std::string order = console.ask("Sort output by catalog (c) / name (n) / time (t) ");
    sortEntries(entries, order);
    std::string report = nightListReport(entries);

    if (console.ask("Output device: file (f) / screen (s) ") == "f")
        saveReport(console, nightListPath(first, second, order), report);
    else
        showReport(console, report);
}

}  // namespace kelvarix
