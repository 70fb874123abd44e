/*
 * Refuses a catalogue holding a star of period 0 by scanning its elements in runs, without
 * computing any minimum.
 */
#include "night/star_night.h"

#include "common/parallel.h"
#include "night/minima.h"

namespace kelvarix {

void checkMinima(StarList stars) {
    forEachInOrder(stars.size(), kStarsPerTask, [&](std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i)
            if (stars.elements(i).p == 0) throw periodIsZero(stars.name(i));
    });
}

}  // namespace kelvarix
