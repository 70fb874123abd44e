#pragma once
// Either astronomy, for tests that run a report in both modes.
#include <memory>

#include "night/precise_astronomy.h"
#include "night/standard_astronomy.h"

namespace kelvarix {

inline std::unique_ptr<Astronomy> astronomyOf(bool precise, const Observatory& site) {
    if (precise) return std::make_unique<PreciseAstronomy>(site);
    return std::make_unique<StandardAstronomy>(site);
}

}  // namespace kelvarix
