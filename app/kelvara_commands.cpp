// The planner's commands: one report each, with the menu's defaults and
// computations, written as text, CSV, JSON or iCalendar.
#include <filesystem>
#include <stdexcept>
#include <variant>

#include "app/date_input.h"
#include "app/kelvara.h"
#include "astro/sun.h"
#include "night/ephemeris.h"
#include "night/star_night.h"
#include "common/error.h"
#include "common/files.h"
#include "common/text.h"
#include "reports/export.h"
#include "reports/minimum_details.h"
#include "reports/night_info.h"
#include "reports/night_list.h"
#include "reports/report_output.h"
#include "reports/search_sky.h"
#include "reports/star_search.h"
#ifdef KELVARIX_HAS_CHART
#include "app/chart_loader.h"
#endif

namespace kelvarix {
namespace {

// The night list's sort answer for a --sort word.
std::string sortAnswer(const std::string& order) { return order == "time" ? "t" : order == "name" ? "n" : "c"; }

// A report in a machine-readable format.
std::string renderDetails(Format format, std::span<const MinimumDetails> details, const ExportMeta& meta) {
    switch (format) {
        case Format::csv: return renderCsv(details);
        case Format::json: return renderJson(details, meta);
        case Format::ics: return renderIcs(details);
        case Format::text: break;
    }
    throw std::logic_error("text is rendered by the reports themselves");
}

// Writes a command's output: to the file atomically, or to the console,
// text for the terminal (controls escaped), other formats as they are.
void deliver(Console& console, const std::optional<std::string>& output, const std::string& text,
             Format format) {
    if (!output) {
        if (format == Format::text) console.print(text);
        else console.write(text);
        return;
    }
    std::filesystem::path path(*output);
    std::string directory = path.has_parent_path() ? path.parent_path().string() : ".";
    writeFileAtomically(directory, *output, text);
}

}  // namespace

void Kelvara::Run(const Command& command) {
    std::visit(
        [this](const auto& c) {
            using C = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<C, InfoCommand>) runInfo(c);
            else if constexpr (std::is_same_v<C, NightCommand>) runNight(c);
            else if constexpr (std::is_same_v<C, SearchCommand>) runSearch(c);
            else if constexpr (std::is_same_v<C, ChartCommand>) runChart(c);
        },
        command);
}

void Kelvara::setNight(const std::string& date) {
    win = makeNightWindow(nightOfDateArgument(date, clock_.utcNow(), clock_.localToday()), obs.lon, night);
}

void Kelvara::runInfo(const InfoCommand& command) {
    setNight(command.date);
    PrintInfo(false);
}

void Kelvara::runNight(const NightCommand& command) {
    setNight(command.date);
    Calculate();
    NightMinima minima = nightMinima(stars, obs, win, *sun, options_.precise);
    keepHighEnough(minima, command.minAlt);
    if (command.maxSun) keepSunBelow(minima, obs, *command.maxSun, options_.precise);
    const std::string order = sortAnswer(command.sort);
    sortNightList(minima, stars, order);

    if (command.format == Format::text) {
        const std::string report = renderNightList(minima, stars, win.jd_night0);
        // A file gets the report as the menu writes it; the console the
        // framed block the menu shows, without the pause.
        deliver(console_, command.output, command.output ? report : framedReport(report), Format::text);
        return;
    }
    std::vector<MinimumDetails> details;
    for (const NightMinimum& m : minima) {
        const Star& star = stars[m.star];
        const double half = star.dur > 0 ? star.dur / 2.0 * star.p : 0.0;
        details.push_back(describeMinimum(star, m.jd, m.kind, m.jd - half, m.jd + half, obs, options_.precise));
    }
    const NightBounds bounds = nightBounds(win, *sun);
    ExportMeta meta;
    meta.site = obs;
    meta.precise = options_.precise;
    meta.parameters = NightExportParameters{win.jd_night0, bounds.sunset, bounds.sunrise, command.minAlt};
    deliver(console_, command.output, renderDetails(command.format, details, meta), command.format);
}

void Kelvara::runSearch(const SearchCommand& command) {
    const double jd0 = nightOfDateArgument(command.from.value_or("today"), clock_.utcNow(), clock_.localToday());
    SearchLimits limits;
    limits.minAlt = command.minAlt;
    limits.maxSun = command.maxSun;
    limits.maxTime = command.days;
    limits.n = command.count;
    limits.cover = command.cover;
    const SkyFactory makeSky = searchSkyFactory(obs, options_.precise);

    std::vector<MinimumDetails> details;
    if (!command.name) {
        // Every star on all cores; as the menu, a refusal is told and the
        // other stars go on.
        if (command.format == Format::text) {
            saveEveryStarSearch(console_, stars, jd0, limits, makeSky);
            return;
        }
        auto describe = [&](const Star& star, const ObservableMinimum& m) {
            return describeMinimum(star, m.jd, m.kind, m.at[0], m.at[2], obs, options_.precise);
        };
        details = describeEveryStarSearch(console_, stars, jd0, limits, makeSky, describe);
    } else {
        const std::optional<Star> star = findStar(stars, *command.name);
        if (!star) throw Error("star " + kelvarix::quoted(*command.name) + " not found in catalog");
        // One star alone has failed when it is refused.
        const std::vector<ObservableMinimum> found = searchStar(*star, jd0, limits, *makeSky());
        if (command.format == Format::text) {
            const std::string report = renderSearch(found);
            deliver(console_, command.output, command.output ? report : framedReport(report), Format::text);
            return;
        }
        for (const ObservableMinimum& m : found)
            details.push_back(describeMinimum(*star, m.jd, m.kind, m.at[0], m.at[2], obs, options_.precise));
    }
    ExportMeta meta;
    meta.site = obs;
    meta.precise = options_.precise;
    meta.parameters = SearchExportParameters{command.name.value_or("*"), jd0, limits.minAlt, limits.maxSun,
                                             limits.maxTime, limits.n};
    deliver(console_, command.output, renderDetails(command.format, details, meta), command.format);
}

void Kelvara::runChart(const ChartCommand& command) {
    setNight(command.date);
    checkMinima(stars);
    Calculate();
#ifdef KELVARIX_HAS_CHART
    chartModule().save(console_, stars, win, *sun, *moon, dark, starNightsOf(), command.page, command.png);
#else
    (void)command;
    throw Error("this build of kelvarix has no chart");
#endif
}

}  // namespace kelvarix
