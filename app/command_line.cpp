#include "app/command_line.h"

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/version.h"

namespace kelvarix {

std::optional<Options> parseCommandLine(int argc, const char* const* argv, std::ostream& out,
                                        std::ostream& err, int& status) {
    Options options;
    std::vector<std::string> positionals;
    CLI::App app{"kelvarix: an observing planner for eclipsing binary stars. Without a command it runs\n"
                 "the interactive menu.",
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

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        status = kExitDone;
        return std::nullopt;
    } catch (const CLI::CallForVersion&) {
        out << app.version() << '\n';
        status = kExitDone;
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        std::string message = e.what();
        while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
        for (char& c : message)
            if (c == '\n') c = ' ';
        err << "kelvarix: " << message << " (see kelvarix --help)" << std::endl;
        status = kExitUsage;
        return std::nullopt;
    }
    if (!positionals.empty()) options.catalogue = positionals.front();
    options.epochs = epochs == "hjd" ? precise::EpochSystem::hjd
                     : epochs == "bjd" ? precise::EpochSystem::bjdTdb
                                       : precise::EpochSystem::jd;
    status = kExitDone;
    return options;
}

}  // namespace kelvarix
