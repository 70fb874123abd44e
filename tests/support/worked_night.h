/*
 * Holds one night's printed almanac block as a single string shared by whatever includes it; being
 * inline, it can be included in several source files without clashing definitions.
 */
#pragma once
// The night information block of the worked night: 1 June 2020 at latitude
// 49 and longitude 20, as printed, with the empty line after it.
#include <string>

namespace kelvarix::testing {

// Adjacent literals join into one string, so each row needs its own \n, and padding counts in an
// exact comparison. The figures hang together: 20 degrees east adds 1 h 20 m to Greenwich sidereal
// time, 16 h 43.70 m giving 18 h 3.70 m. Sunset to sunrise from the rounded times is 8 h 15.88 m,
// against 8 h 15.87 m here, so don't recompute that row from them.
inline const std::string kWorkedNightBlock =
    "**********************************************\n"
    "* Lat. =  +49.000 deg. =  +49 d  0.00 m      *\n"
    "* Lon. =  +20.000 deg. =  +20 d  0.00 m      *\n"
    "*                                            *\n"
    "*            Midnigth time (0 UT)            *\n"
    "* Night  1. 6.2020 -  2. 6.2020              *\n"
    "* JD = 2459002.5                             *\n"
    "* Greenwich Sidereal time = 16 h 43.70 m     *\n"
    "* Local Sidereal time = 18 h  3.70 m         *\n"
    "*                                            *\n"
    "*                    Sun                     *\n"
    "* Rise =  2 h 45.74 m                        *\n"
    "* Set  = 18 h 29.86 m                        *\n"
    "* Length of night =  8 h 15.87 m             *\n"
    "*                                            *\n"
    "*                    Moon                    *\n"
    "* Rise = 13 h 29.08 m                        *\n"
    "* Set  =  1 h  1.37 m                        *\n"
    "* Age  = 10.69 days                          *\n"
    "*                                            *\n"
    "* Last New Moon = 22. 5.2020                 *\n"
    "* Next New Moon = 20. 6.2020                 *\n"
    "* Full Moon     =  6. 6.2020                 *\n"
    "**********************************************\n"
    "\n";

}  // namespace kelvarix::testing
