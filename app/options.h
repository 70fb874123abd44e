#pragma once
// What the command line chooses for the whole run: the settings, and the
// one report a command runs instead of the menu.
#include <optional>
#include <string>
#include <variant>

#include "astro/epoch_system.h"
#include "reports/star_search.h"

namespace kelvarix {

// How a command's report is written.
enum class Format { text, csv, json, ics };

// `info DATE`: the night's information block.
struct InfoCommand {
    std::string date;
};

// `night DATE`: the night list.
struct NightCommand {
    std::string date;
    double minAlt = 20;             // degrees
    std::string sort = "catalog";   // catalog, name or time
    std::optional<double> maxSun;   // degrees: the Sun at most this high at each minimum
    Format format = Format::text;
    std::optional<std::string> output;
};

// `search NAME` or `search --all`: the star search.
struct SearchCommand {
    std::optional<std::string> name;  // none: every star
    std::optional<std::string> from;  // the date to search from; none: today
    double minAlt = 20;               // degrees
    double maxSun = -10;              // degrees
    double days = 365;
    long long count = 20;
    Cover cover;
    Format format = Format::text;
    std::optional<std::string> output;
};

// `chart DATE`: one page of the night chart as a PNG image.
struct ChartCommand {
    std::string date;
    long page = 1;
    std::string png = "kelvarix.png";
};

using Command = std::variant<std::monostate, InfoCommand, NightCommand, SearchCommand, ChartCommand>;

struct Options {
    std::optional<std::string> catalogue;  // instead of conf.dat's line 6 or "katalog.dat"
    std::string config = "conf.dat";       // the site and night settings
    bool precise = false;                  // the precise astronomy instead of the closed formulas
    // The time system of the epochs of stars before any "## epochs:" line
    // (read only in the precise mode).
    EpochSystem epochs = EpochSystem::jd;
    Command command;  // monostate: the interactive menu
};

}  // namespace kelvarix
