#pragma once

namespace kelvarix {

// Right ascension and declination, degrees: ra within -180..180 as atan2
// gives it, not reduced to [0, 360); de within -90..90.
struct Equatorial {
    double ra;
    double de;
};

// The angle between two directions given as right ascension and
// declination, degrees; in [0, 180].
double angularSeparation(double ra1, double de1, double ra2, double de2);

}  // namespace kelvarix
