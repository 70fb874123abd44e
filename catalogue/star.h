#pragma once
// One catalogue entry with its results for the night.
#include <span>
#include <string>
#include <vector>

#include "catalogue/observatory.h"

namespace kelvarix {

// The night's minima as parallel arrays: time (JD), the star's altitude at
// it (degrees) and its kind (0 primary, 1 secondary), ascending by epoch.
struct StarMinima {
    std::vector<double> jd;
    std::vector<double> alt;
    std::vector<double> kind;
    std::size_t size() const { return jd.size(); }
};

// One track per minimum, paired with StarMinima by index: the eclipse's
// instants and the star's altitudes at them.
struct EclipseTracks {
    std::vector<std::vector<double>> jd;
    std::vector<std::vector<double>> alt;
};

struct Star {
    // An empty record, a slot for the loader to fill.
    Star() = default;
    Star(std::string name, double ra, double de, double t0, double p, double dur,
         std::string info, std::string typ)
        : name(std::move(name)), ra(ra), de(de), t0(t0), p(p), dur(dur),
          info(std::move(info)), typ(std::move(typ)) {}

    std::string name;
    double ra = 0;   // degrees
    double de = 0;   // degrees
    double t0 = 0;   // JD of a primary minimum
    double p = 0;    // period, days
    double dur = 0;  // eclipse length as a fraction of the period; 0 when unknown
    std::string info;
    std::string typ;

    std::vector<double> alt;
    StarMinima min;
    EclipseTracks part;

    // The star's altitudes at the instants; stored in alt when save is true
    // (and then returns an empty vector).
    std::vector<double> AltAz(std::span<const double> jd, const Observatory& obs, bool save = true);

    // The primary and secondary minima within half a day of jd, with their
    // altitudes and eclipse tracks; replaces min and part.
    void Minima(double jd, const Observatory& obs);
};

}  // namespace kelvarix
