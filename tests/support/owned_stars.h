#pragma once
// Made-up stars for tests. A Star shows texts it does not own; these stars
// keep their own, and make a catalogue of copies.
#include <string>
#include <vector>

#include "catalogue/catalogue.h"

namespace kelvarix {

struct OwnedStar {
    std::string name;
    double ra = 0, de = 0, t0 = 0, p = 0, dur = 0;
    std::string info;
    std::string typ;
    EpochSystem epochs = EpochSystem::jd;

    Star star() const { return Star(name, ra, de, t0, p, dur, info, typ, epochs); }
};

inline Catalogue catalogueOf(const std::vector<OwnedStar>& stars) {
    std::vector<Star> views;
    views.reserve(stars.size());
    for (const OwnedStar& s : stars) views.push_back(s.star());
    return Catalogue(views);
}

}  // namespace kelvarix
