#pragma once

namespace kelvarix {

// The observing site. elev is kept but no computation uses it.
struct Observatory {
    double lat;   // degrees, north positive
    double lon;   // degrees, east positive
    double elev;
};

}  // namespace kelvarix
