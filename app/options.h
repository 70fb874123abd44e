#pragma once
// What the command line chooses for the whole run.
#include <optional>
#include <string>

#include "astro/precise/light_time.h"

namespace kelvarix {

struct Options {
    std::optional<std::string> catalogue;  // instead of conf.dat's line 6 or "katalog.dat"
    std::string config = "conf.dat";       // the site and night settings
    bool precise = false;                  // the precise astronomy instead of the closed formulas
    // The time system of the epochs of stars before any "## epochs:" line
    // (read only in the precise mode).
    precise::EpochSystem epochs = precise::EpochSystem::jd;
};

}  // namespace kelvarix
