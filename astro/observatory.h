#pragma once

namespace kelvarix {

// The observing site, as the configuration gives it: a place on the WGS84
// ellipsoid. The closed formulas use the latitude and longitude; the precise
// astronomy also the elevation, for the topocentric places and the
// atmosphere's pressure in the refraction.
struct Observatory {
    double lat;   // geodetic latitude, degrees, -90..90, north positive
    double lon;   // longitude, degrees, east positive (any value works)
    double elev;  // height above the ellipsoid, metres
};

}  // namespace kelvarix
