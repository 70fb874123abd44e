/*
 * Builds the precise or the standard astronomy for a site, as options.precise says, and hands its
 * ownership to the caller.
 */
#include "app/astronomy_choice.h"

#include "night/precise_astronomy.h"
#include "night/standard_astronomy.h"

namespace kelvarix {

std::unique_ptr<Astronomy> chooseAstronomy(const Options& options, const Observatory& site) {
    if (options.precise) return std::make_unique<PreciseAstronomy>(site);
    return std::make_unique<StandardAstronomy>(site);
}

}  // namespace kelvarix
