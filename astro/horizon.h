#pragma once
// Geometric altitude above the true horizon, and rising and setting.
// Angles in degrees; lon east positive, lat north positive.
#include <span>
#include <vector>

namespace kelvarix {

double EQ2Alt(double jd, double ra, double de, double lon, double lat);
std::vector<double> EQ2Alt(std::span<const double> jd, double ra, double de, double lon,
                           double lat);

// Hours after the instant jd at which the body rises and sets, each in
// [0, 24); both NaN when the body never rises or never sets that day.
struct RiseSetHours {
    double rise;
    double set;
};
RiseSetHours RiseSet(double jd, double ra, double de, double lon, double lat);

// The altitude formula split into the parts that stay fixed, so that many
// bodies or many instants share them. Each part is computed exactly as
// EQ2Alt computes it, so the results are the same to the last bit.

// The site's share: its longitude and the sine and cosine of its latitude.
struct SiteTerms {
    double lon;
    double sinLat;
    double cosLat;
};
SiteTerms siteTerms(double lon, double lat);

// A fixed position seen from a site: its ra, sin(de)·sin(lat) and
// cos(de)·cos(lat).
struct BodyTerms {
    double ra;
    double sinSin;
    double cosCos;
};
BodyTerms bodyTerms(double ra, double de, const SiteTerms& site);

// Local sidereal time sid_time(jd) + lon, degrees, not reduced.
double localSiderealTime(double jd, const SiteTerms& site);

// Altitude of the body, degrees, when the local sidereal time is lst.
double altitudeAt(double lst, const BodyTerms& body);

}  // namespace kelvarix
