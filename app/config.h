#pragma once
// The site and night settings of "conf.dat", and the choice of catalogue.
#include <optional>
#include <string>
#include <string_view>

#include "astro/observatory.h"

namespace kelvarix {

struct Config {
    Observatory obs{};
    double night = 0;  // length of the night window, hours
    bool dark = false; // dark colour scheme of the chart
    std::string cat;   // catalogue path
};

// Reads the text of "conf.dat". The catalogue named on the command line, if
// any, wins over line 6. Throws Error naming the file, the line and the fault.
Config readConfig(std::string_view text, const std::optional<std::string>& argumentCatalogue,
                  const std::string& fileName = "conf.dat");

// Longest night window accepted, hours: a year of 1-minute points is still
// cheap, while an absurd length would exhaust memory.
inline constexpr double kLongestNight = 8760;

}  // namespace kelvarix
