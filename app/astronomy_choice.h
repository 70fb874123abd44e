#pragma once
// Where the run's astronomy is chosen, once.
#include <memory>

#include "app/options.h"
#include "astro/observatory.h"
#include "night/astronomy.h"

namespace kelvarix {

std::unique_ptr<Astronomy> chooseAstronomy(const Options& options, const Observatory& site);

}  // namespace kelvarix
