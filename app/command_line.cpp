/*
 * Turns the argument list into an Options value, or into printed text and an exit status when the
 * program is to end at once. parseCommandLine declares the global options, and addCommands ties
 * the options of each command to fields of one CommandRecords. CLI11 fills these fields while
 * parsing, and chosenCommand then checks the combinations and copies out the record of the command
 * given. Dates are only checked at this stage; their text is kept and resolved when the command
 * runs.
 */
#include "app/command_line.h"

#include <map>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/date_input.h"
#include "app/version.h"
#include "common/console.h"
#include "common/error.h"
#include "common/numbers.h"

namespace kelvarix {
namespace {

constexpr const char* kDateHelp = "d.m.y, yyyy-mm-dd, today or tomorrow: the night beginning that evening";

// A DATE is checked when the command line is read, so that a malformed one
// is bad usage; "today" is resolved only when the command runs.
CLI::Validator dateValidator() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            try {
                // Only the throw matters here, the result is dropped. The two fixed instants stand
                // in for the clocks, so the check of a word such as "today" does not depend on
                // when it is made.
                nightOfDateArgument(text, DateTime{2000, 1, 1, 12, 0, 0}, DateTime{2000, 1, 1, 0, 0, 0});
            } catch (const Error& e) {
                // CLI11 takes a non-empty string as the reason for a refusal and an empty one as
                // acceptance, so the Error is turned into its text instead of passing through the
                // parser.
                return e.what();
            }
            return {};
        },
        "", "");
}

// Writes straight into the caller's record: an option that is not given leaves the record's
// default format, and an empty output, which means the console.
void addFormat(CLI::App& command, Format& format, std::optional<std::string>& output) {
    static const std::map<std::string, Format> formats = {
        {"text", Format::text}, {"csv", Format::csv}, {"json", Format::json}, {"ics", Format::ics}};
    // The transformer replaces the word by its Format value before CLI11 converts the text to the
    // enum. The empty description keeps the listing of the map out of the help, which already
    // names the words.
    command.add_option("--format", format, "text (default: as the menu prints it), csv, json or ics")
        ->transform(CLI::CheckedTransformer(formats).description(""))
        ->type_name("FORMAT");
    command.add_option("-o,--output", output, "write to FILE, atomically, instead of standard output")
        ->type_name("FILE");
}

// "full", "ingress", "egress" or "minimum:HOURS"; throws CLI's error for
// anything else.
Cover parseCover(const std::string& text) {
    // A default-made Cover stands for "full", so only the other words change it.
    Cover cover;
    if (text == "full") return cover;
    if (text == "ingress") {
        cover.part = Cover::Part::ingress;
    } else if (text == "egress") {
        cover.part = Cover::Part::egress;
    } else if (text.rfind("minimum:", 0) == 0) {
        // Skips the eight characters of the prefix: "minimum:1.5" leaves "1.5" and gives 1.5
        // hours.
        std::optional<double> hours = parseNumber(std::string_view(text).substr(8));
        // Written as !(hours >= 0) rather than hours < 0, so that a NaN, for which both
        // comparisons are false, is refused as well.
        if (!hours || !(*hours >= 0) || *hours > 1000)
            throw CLI::ValidationError("--cover", "the hours of " + text + " are not a number from 0 to 1000");
        cover.part = Cover::Part::minimum;
        cover.hours = *hours;
    } else {
        throw CLI::ValidationError("--cover", text + " is none of full, ingress, egress and minimum:HOURS");
    }
    return cover;
}

// The records the commands parse into; the one given becomes the command.
struct CommandRecords {
    InfoCommand info;
    NightCommand night;
    SearchCommand search;
    ChartCommand chart;
    // Kept as text during the parse; chosenCommand turns it into search.cover, and only for the
    // search command.
    std::string cover = "full";
    bool all = false;
    // Empty when no star was named; chosenCommand weighs it against `all` before copying it to
    // search.name.
    std::string name;
};

// CLI11 keeps references to the fields of r and fills them during the parse, so r must stay alive
// and in place until the parse is over.
void addCommands(CLI::App& app, CommandRecords& r) {
    CLI::App* info = app.add_subcommand("info", "print the night's information block and exit");
    info->add_option("DATE", r.info.date, kDateHelp)->required()->check(dateValidator());

    CLI::App* night = app.add_subcommand("night", "the night's list of observable minima");
    night->add_option("DATE", r.night.date, kDateHelp)->required()->check(dateValidator());
    night->add_option("--min-alt", r.night.minAlt, "lowest altitude of the star, degrees (20)")->type_name("DEG");
    // Only these three words pass the check, so runNight may take whatever is neither "time" nor
    // "name" as catalogue order.
    night->add_option("--sort", r.night.sort, "catalog (default), name or time")
        ->check(CLI::IsMember({"catalog", "name", "time"}).description(""))
        ->type_name("ORDER");
    night->add_option("--max-sun", r.night.maxSun, "highest altitude of the Sun at the minimum, degrees")
        ->type_name("DEG");
    addFormat(*night, r.night.format, r.night.output);

    CLI::App* search = app.add_subcommand("search", "the coming observable minima of one star or of all");
    search->add_option("NAME", r.name, "the star's name as in the catalogue");
    search->add_flag("--all", r.all, "every star of the catalogue");
    search->add_option("--from", r.search.from, "search from this date (today)")->check(dateValidator())->type_name("DATE");
    search->add_option("--min-alt", r.search.minAlt, "lowest altitude of the star, degrees (20)")->type_name("DEG");
    search->add_option("--max-sun", r.search.maxSun, "highest altitude of the Sun, degrees (-10)")->type_name("DEG");
    search->add_option("--days", r.search.days, "days to search (365)")->type_name("N");
    search->add_option("--count", r.search.count, "observable minima wanted (20)")->type_name("N");
    search->add_option("--cover", r.cover, "what must be observable: full (default), ingress, egress, minimum:HOURS")
        ->type_name("PART");
    addFormat(*search, r.search.format, r.search.output);

    CLI::App* chart = app.add_subcommand("chart", "draw a page of the night chart off-screen as a PNG image");
    chart->add_option("DATE", r.chart.date, kDateHelp)->required()->check(dateValidator());
    chart->add_option("--page", r.chart.page, "the page, 1 for the first six stars (1)")->type_name("N");
    chart->add_option("--png", r.chart.png, "the image file (kelvarix.png)")->type_name("FILE");

    // At most one command may be given; none at all is allowed too and gives the empty Command.
    app.require_subcommand(0, 1);
}

// The command given, after parsing; throws CLI's errors for combinations
// the parser cannot see.
Command chosenCommand(const CLI::App& app, CommandRecords& r) {
    if (app.got_subcommand("info")) return r.info;
    if (app.got_subcommand("night")) return r.night;
    if (app.got_subcommand("chart")) {
        // The parser accepts any whole number that fits, so 0 and negative pages are refused here.
        if (r.chart.page < 1) throw CLI::ValidationError("--page", "pages count from 1");
        return r.chart;
    }
    if (app.got_subcommand("search")) {
        // The two sides are equal when both or neither were given: a name with --all is true ==
        // true, and a bare "search" is false == false. Exactly one of them must be present.
        if (r.all == !r.name.empty())
            throw CLI::ValidationError("search", "name one star or give --all");
        if (!r.all) r.search.name = r.name;
        // runSearch hands text with --all to saveEveryStarSearch, which gets no output path, so -o
        // would have no effect. The other formats gather all stars into one document and may have
        // a file.
        if (r.all && r.search.format == Format::text && r.search.output)
            throw CLI::ValidationError("--output", "with --all the text reports go to a file per star under output/");
        r.search.cover = parseCover(r.cover);
        return r.search;
    }
    // No command was given; the empty alternative says so.
    return std::monostate{};
}

}  // namespace

std::optional<Options> parseCommandLine(int argc, const char* const* argv, std::ostream& out,
                                        std::ostream& err, int& status) {
    Options options;
    // A vector, so that CLI11 accepts more than one word here instead of refusing the surplus.
    std::vector<std::string> positionals;
    CLI::App app{"kelvarix: an observing planner for eclipsing binary stars. Without a command it runs the\n"
                 "interactive menu; a command runs one report and exits.",
                 "kelvarix"};
    app.set_version_flag("--version", std::string("kelvarix ") + kVersion);
    // Arguments after the catalogue are ignored, as they always were.
    app.add_option("catalogue", positionals, "the star catalogue (default: conf.dat's line 6, else katalog.dat)");
    app.add_option("--config", options.config, "the site and night settings instead of ./conf.dat")
        ->type_name("FILE");
    app.add_flag("--precise", options.precise,
                 "apparent places, refraction, real Sun and Moon, minima at the observer's UT");
    std::string epochs = "jd";
    app.add_option("--epochs", epochs,
                   "time system of the epochs before any '## epochs:' line: jd (default), hjd, bjd (TDB)")
        ->check(CLI::IsMember({"jd", "hjd", "bjd"}, CLI::ignore_case).description(""))
        ->type_name("jd|hjd|bjd");
    app.fallthrough();  // the options above may also stand after a command
    CommandRecords records;
    addCommands(app, records);

    try {
        // Requests for help and for the version leave the parse as exceptions too, of types
        // derived from ParseError. Their handlers must therefore stand before the general one,
        // which would report them as bad usage.
        app.parse(argc, argv);
        // Stays inside the try block, so that the errors of chosenCommand and parseCover are
        // reported in the same way as the parser's own.
        options.command = chosenCommand(app, records);
    } catch (const CLI::CallForHelp&) {
        // A command's own help, or the whole usage with every command.
        const std::vector<CLI::App*> given = app.get_subcommands();
        out << (given.empty() ? app.help("", CLI::AppFormatMode::All) : given.front()->help());
        status = kExitDone;
        return std::nullopt;
    } catch (const CLI::CallForAllHelp&) {
        out << app.help("", CLI::AppFormatMode::All);
        status = kExitDone;
        return std::nullopt;
    } catch (const CLI::CallForVersion&) {
        out << app.version() << '\n';
        status = kExitDone;
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        std::string message = e.what();
        while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
        // A message may span several lines, but the caller is promised a single one, so the breaks
        // left after the trimming become spaces.
        for (char& c : message)
            if (c == '\n') c = ' ';
        // CLI's messages repeat the arguments they refuse as they were given.
        err << "kelvarix: " << forTerminal(message) << " (see kelvarix --help)" << std::endl;
        status = kExitUsage;
        return std::nullopt;
    }
    if (!positionals.empty()) options.catalogue = positionals.front();
    options.epochs = epochs == "hjd"   ? EpochSystem::hjd
                     : epochs == "bjd" ? EpochSystem::bjdTdb
                                       : EpochSystem::jd;
    status = kExitDone;
    return options;
}

}  // namespace kelvarix
