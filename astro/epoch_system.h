#pragma once

namespace kelvarix {

// The time system of a catalogue's epochs of minimum.
enum class EpochSystem {
    jd,      // geocentric Julian Date, UT
    hjd,     // heliocentric Julian Date, taken as heliocentric UTC (UT), the
             // usual meaning of published HJDs
    bjdTdb,  // barycentric Julian Date in TDB (Barycentric Dynamical Time)
};

}  // namespace kelvarix
