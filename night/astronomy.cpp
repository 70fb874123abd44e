/*
 * Stars are searched in parallel ranges through one shared finder, so find may run on several
 * threads at once, and the minima come back joined in star order.
 */
#include "night/astronomy.h"

#include <array>

#include "common/parallel.h"

namespace kelvarix {

NightMinima minimaOfAllStars(std::size_t stars, const MinimaFinder& finder) {
    return gatherInOrder<NightMinima>(stars, kStarsPerTask, [&](std::size_t first, std::size_t last, NightMinima& part) {
        std::array<NightMinimum, WindowMinima::kMost> found;
        for (std::size_t i = first; i < last; ++i) {
            // find returns the end of what it wrote to found, so a star without minima adds
            // nothing.
            const NightMinimum* end = finder.find(i, found.data());
            for (const NightMinimum* m = found.data(); m != end; ++m) part.push_back(*m);
        }
    });
}

NightMinima nightMinima(const Astronomy& astronomy, StarList stars, const NightWindow& night,
                        const NightBounds& bounds) {
    return minimaOfAllStars(stars.size(), *astronomy.minimaFinder(stars, night, {bounds.sunset, bounds.sunrise}));
}

}  // namespace kelvarix
