// The planner's commands: one report each, with the menu's defaults and
// computations, written as text, CSV, JSON or iCalendar.
#include <filesystem>
#include <stdexcept>
#include <variant>

#include "app/date_input.h"
#include "app/kelvara.h"
#include "night/star_night.h"
#include "common/error.h"
#include "common/files.h"
#include "common/text.h"
#include "reports/export.h"
#include "reports/minimum_details.h"
#include "reports/night_info.h"
#include "reports/night_list.h"
#include "reports/report_output.h"
#include "reports/star_search.h"
#ifdef KELVARIX_HAS_CHART
#include "app/chart_loader.h"
#endif

namespace kelvarix {
namespace {

// The night list's sort answer for a --sort word.
std::string sortAnswer(const std::string& order) { return order == "time" ? "t" : order == "name" ? "n" : "c"; }

// Text has no ExportFormat. runNight and runSearch leave through their text branches before they
// need one, so the throw marks a mistake in the program, not bad input.
ExportFormat exportFormat(Format format) {
    switch (format) {
        case Format::csv: return ExportFormat::csv;
        case Format::json: return ExportFormat::json;
        case Format::ics: return ExportFormat::ics;
        case Format::text: break;
    }
    throw std::logic_error("text is rendered by the reports themselves");
}

// Where a command's report goes, piece by piece: a file, written
// atomically (a reader never sees half of it), or the console, text for the
// terminal (controls escaped, framed as the menu shows it, without the
// pause), other formats as they are.
class CommandOutput {
public:
    // For text on the console the opening frame is printed right here, so the object should be
    // made only once the report is ready to be written.
    CommandOutput(Console& console, const std::optional<std::string>& path, Format format)
        : console_(console), format_(format) {
        if (path) {
            const std::filesystem::path where(*path);
            // The directory is passed beside the path: "out/a.csv" gives "out", while a bare
            // "a.csv" has no parent and gives the current directory.
            file_.emplace(where.has_parent_path() ? where.parent_path().string() : ".", *path);
        } else if (format_ == Format::text) {
            console_.print(kFrameOpening);
        }
    }

    void write(std::string_view text) {
        // The file is tested first, so text sent to a file goes there as it is, with neither the
        // frame nor the terminal's escaping.
        if (file_) file_->append(text);
        else if (format_ == Format::text) console_.print(text);
        else console_.write(text);
    }

    // Must be the last call. When an exception ends the report early this step is skipped, so a
    // file is not committed and a frame is not closed.
    void finish() {
        if (file_) file_->commit();
        else if (format_ == Format::text) console_.print(kFrameClosing);
    }

private:
    Console& console_;
    Format format_;
    // Empty when the report goes to the console.
    std::optional<AtomicFile> file_;
};

// A whole report handed to a command's output.
void deliver(Console& console, const std::optional<std::string>& path, Format format, std::string_view text) {
    // For reports already rendered in full; runNight drives a CommandOutput itself, because its
    // list arrives in pieces.
    CommandOutput output(console, path, format);
    output.write(text);
    output.finish();
}

std::string renderDetails(Format format, std::span<const MinimumDetails> details, const ExportMeta& meta) {
    switch (exportFormat(format)) {
        case ExportFormat::csv: return renderCsv(details);
        case ExportFormat::json: return renderJson(details, meta);
        case ExportFormat::ics: return renderIcs(details);
    }
    // exportFormat returns one of the three values above or throws, so this only keeps the
    // function from ending without a value.
    return {};
}

}  // namespace

void Kelvara::Run(const Command& command) {
    std::visit(
        [this](const auto& c) {
            using C = std::decay_t<decltype(c)>;
            // The branches are chosen at compile time for each alternative. The empty command
            // matches none of them, so running it does nothing.
            if constexpr (std::is_same_v<C, InfoCommand>) runInfo(c);
            else if constexpr (std::is_same_v<C, NightCommand>) runNight(c);
            else if constexpr (std::is_same_v<C, SearchCommand>) runSearch(c);
            else if constexpr (std::is_same_v<C, ChartCommand>) runChart(c);
        },
        command);
}

NightWindow Kelvara::nightOf(const std::string& date) const {
    // Both clocks are read at each call, but only "today" and "tomorrow" make use of them.
    return makeNightWindow(nightOfDateArgument(date, clock_.utcNow(), clock_.localToday()), obs.lon, night);
}

void Kelvara::runInfo(const InfoCommand& command) { PrintInfo(nightOf(command.date), false); }

void Kelvara::runNight(const NightCommand& command) {
    const NightWindow window = nightOf(command.date);
    // A faulty star (a period of 0) is refused before anything is written.
    checkMinima(stars);
    const SunRecord sun = astronomy_->sun(window);
    NightListChoice choice;
    choice.minAlt = command.minAlt;
    choice.order = sortAnswer(command.sort);
    choice.maxSun = command.maxSun;

    CommandOutput output(console_, command.output, command.format);
    if (command.format == Format::text) {
        // Appends the text of a single minimum to the string it is given and writes nothing
        // itself. The output is reached only in the last callback, where renderRanged passes the
        // finished lines on piece by piece.
        const MinimumText line = [&](std::string& out, const NightMinimum& m) {
            appendNightListLine(out, m, stars, window.jd_night0);
        };
        makeNightList(*astronomy_, stars, window, sun, choice, line, [&](const RangedReport& lines) {
            renderRanged(lines, [&](std::string_view text) { output.write(text); });
        });
        output.finish();
        return;
    }
    ExportMeta meta;
    meta.site = obs;
    meta.mode = astronomy_->name();
    // Records the sunset and sunrise of the same Sun record that the list is made with, so the
    // head of the export agrees with its contents.
    meta.parameters = NightExportParameters{window.jd_night0, sun.bounds.sunset, sun.bounds.sunrise, command.minAlt};
    ExportWriter writer(exportFormat(command.format), meta);
    const MinimumText record = [&](std::string& out, const NightMinimum& m) {
        const Star star = stars[m.star];
        // dur is a fraction of the period, and half of the eclipse lies on each side of the
        // minimum. With dur 0.2 and p 2.5 days, half is 0.2 / 2 * 2.5 = 0.25 days, or 6 hours.
        // Without a duration it is 0, and the start and end both fall on the minimum.
        const double half = star.dur > 0 ? star.dur / 2.0 * star.p : 0.0;
        writer.appendRecord(out, describeMinimum(*astronomy_, star, m.jd, m.kind, m.jd - half, m.jd + half));
    };
    makeNightList(*astronomy_, stars, window, sun, choice, record, [&](const RangedReport& records) {
        // The order is fixed: the head, then the records, then the tail. Each rendered piece goes
        // through writer.pass on its way to the output and is not written directly.
        output.write(writer.head());
        renderRanged(records, [&](std::string_view text) {
            writer.pass(text, [&](std::string_view passed) { output.write(passed); });
        });
        output.write(writer.tail());
    });
    output.finish();
}

void Kelvara::runSearch(const SearchCommand& command) {
    // A search without --from starts at the current instant, moved to the local date; one with a
    // given date starts at 12:00 UT of that day.
    const double jd0 = nightOfDateArgument(command.from.value_or("today"), clock_.utcNow(), clock_.localToday());
    SearchLimits limits;
    limits.minAlt = command.minAlt;
    limits.maxSun = command.maxSun;
    limits.maxTime = command.days;
    limits.n = command.count;
    limits.cover = command.cover;
    const Astronomy& astronomy = *astronomy_;

    std::vector<MinimumDetails> details;
    // chosenCommand sets the name only when --all is absent, so no name means the whole catalogue.
    if (!command.name) {
        // Every star on all cores; as the menu, a refusal is told and the
        // other stars go on.
        if (command.format == Format::text) {
            saveEveryStarSearch(console_, astronomy, stars, jd0, limits);
            return;
        }
        auto describe = [&](const Star& star, const ObservableMinimum& m) {
            // at[0] and at[2] take the places where runNight passes the start and the end of the
            // eclipse.
            return describeMinimum(astronomy, star, m.jd, m.kind, m.at[0], m.at[2]);
        };
        details = describeEveryStarSearch(console_, astronomy, stars, jd0, limits, describe);
    } else {
        const std::optional<Star> star = findStar(stars, *command.name);
        // A name that is not in the catalogue ends the command with an Error before any search is
        // made.
        if (!star) throw Error("star " + kelvarix::quoted(*command.name) + " not found in catalog");
        // One star alone has failed when it is refused.
        const std::vector<ObservableMinimum> found = searchStar(*star, jd0, limits, *astronomy.searchSky());
        if (command.format == Format::text) {
            deliver(console_, command.output, Format::text, renderSearch(found));
            return;
        }
        for (const ObservableMinimum& m : found)
            details.push_back(describeMinimum(astronomy, *star, m.jd, m.kind, m.at[0], m.at[2]));
    }
    ExportMeta meta;
    meta.site = obs;
    meta.mode = astronomy.name();
    // The limits written are the ones the search used, and "*" in place of a name stands for the
    // whole catalogue.
    meta.parameters = SearchExportParameters{command.name.value_or("*"), jd0, limits.minAlt, limits.maxSun,
                                             limits.maxTime, limits.n};
    // The document is rendered in full before deliver makes the output, so a failure while
    // describing or rendering leaves nothing half written.
    deliver(console_, command.output, command.format, renderDetails(command.format, details, meta));
}

void Kelvara::runChart(const ChartCommand& command) {
    const NightWindow window = nightOf(command.date);
    checkMinima(stars);
#ifdef KELVARIX_HAS_CHART
    // The chart gets the same kinds of data as in Graph, together with the page and the image
    // path, but the night's information block is not printed first.
    chartModule().save(console_, stars, window, astronomy_->sun(window), astronomy_->moon(window), dark,
                       astronomy_->starNights(window), command.page, command.png);
#else
    (void)command;
    // The date and the catalogue have been checked by now, so a fault in either is reported ahead
    // of this refusal.
    throw Error("this build of kelvarix has no chart");
#endif
}

}  // namespace kelvarix
