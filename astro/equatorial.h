#pragma once

namespace kelvarix {

// Right ascension and declination, degrees. Positions of the Sun and the Moon
// keep their right ascension in -180..180 as atan2 gives it.
struct Equatorial {
    double ra;
    double de;
};

}  // namespace kelvarix
