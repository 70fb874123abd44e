#pragma once

namespace kelvarix {

// Right ascension and declination, degrees: ra within -180..180 as atan2
// gives it, not reduced to [0, 360); de within -90..90.
struct Equatorial {
    double ra;
    double de;
};

}  // namespace kelvarix
