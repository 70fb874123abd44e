#pragma once
// Geometric altitude above the true horizon, and rising and setting: the
// centre of the body, no refraction, no parallax, no semi-diameter.
// Angles in degrees; lon east positive, lat north positive. Source: Meeus,
// Astronomical Algorithms, 2nd ed., chapters 13 (altitude) and 15 (rising
// and setting).
#include <span>
#include <vector>

namespace kelvarix {

// Altitude of a fixed position (Meeus 13.6), hour angle H = sid_time(jd) +
// lon - ra.
//   jd: Julian Date, UT.
//   ra, de: right ascension (any value) and declination -90..90, degrees.
//   lon, lat: site longitude (east positive) and latitude -90..90, degrees.
// Returns degrees within -90..90.
double EQ2Alt(double jd, double ra, double de, double lon, double lat);

// EQ2Alt at many instants, bit for bit the scalar results.
//   jd: Julian Dates, UT; the other arguments as for the scalar form.
// Returns one altitude per element of jd, in the same order.
std::vector<double> EQ2Alt(std::span<const double> jd, double ra, double de, double lon,
                           double lat);

// Hours after the instant jd at which the body rises and sets, each in
// [0, 24); both NaN when the body never rises or never sets.
struct RiseSetHours {
    double rise;
    double set;
};

// Rising and setting of a fixed position on the true horizon (altitude 0):
// the first approximation m1, m2 of Meeus 15.2 with H0 from 15.1, without
// interpolation or correction.
//   jd: Julian Date, UT, from which the hours count.
//   ra, de: right ascension (any value) and declination -90..90, degrees.
//   lon, lat: site longitude (east positive) and latitude -90..90, degrees.
// Returns the hour angle still to turn through before rising and before
// setting, divided by 15: hours in [0, 24), or both NaN.
RiseSetHours RiseSet(double jd, double ra, double de, double lon, double lat);

// The altitude formula split into the parts that stay fixed, so that many
// bodies or many instants share them. Each part is computed exactly as
// EQ2Alt computes it, so the results are the same to the last bit.

// The site's share of Meeus 13.6.
struct SiteTerms {
    double lon;     // longitude, degrees, east positive
    double sinLat;  // sin(lat)
    double cosLat;  // cos(lat)
};

// SiteTerms of a site.
//   lon, lat: site longitude (east positive) and latitude -90..90, degrees.
SiteTerms siteTerms(double lon, double lat);

// A fixed position's share of Meeus 13.6, seen from one site.
struct BodyTerms {
    double ra;      // right ascension, degrees
    double sinSin;  // sin(de)·sin(lat)
    double cosCos;  // cos(de)·cos(lat)
};

// BodyTerms of a fixed position seen from a site.
//   ra, de: right ascension (any value) and declination -90..90, degrees.
//   site: from siteTerms.
BodyTerms bodyTerms(double ra, double de, const SiteTerms& site);

// Local mean sidereal time.
//   jd: Julian Date, UT.
// Returns sid_time(jd) + site.lon, degrees, not reduced: within -180..540
// for lon within -180..180.
double localSiderealTime(double jd, const SiteTerms& site);

// Altitude (Meeus 13.6) with hour angle H = lst - body.ra.
//   lst: local sidereal time, degrees, any value.
// Returns degrees within -90..90.
double altitudeAt(double lst, const BodyTerms& body);

// Whether altitudeAt(lst, body) >= minAlt, to the last bit, mostly without
// the arcsine: for lists that keep the minima of stars high enough and print
// no altitude. Away from the bound the sine of the altitude tells, as it and
// the bound's sine are off by some 1e-16 and a margin of 1e-9 leaves no
// doubt; near it, beyond ±1 and for bounds outside (-90, 90), the altitude
// itself is compared.
class AltitudeAtLeast {
public:
    explicit AltitudeAtLeast(double minAlt);
    double minAlt() const { return minAlt_; }
    bool operator()(double lst, const BodyTerms& body) const;

private:
    double minAlt_;
    double surelyAbove_, surelyBelow_;  // sines beyond which the answer is sure
};

}  // namespace kelvarix
