#pragma once
// The precise astronomy: the IAU models through ERFA (precise/), apparent
// refracted topocentric altitudes, minima at the instant their light reaches
// the Earth from the catalogue's time system.
#include "night/astronomy.h"

namespace kelvarix {

class PreciseAstronomy : public Astronomy {
public:
    explicit PreciseAstronomy(const Observatory& site) : site_(site) {}

    std::string_view name() const override { return "precise"; }
    const Observatory& site() const override { return site_; }
    SunRecord sun(const NightWindow& night) const override;
    MoonRecord moon(const NightWindow& night) const override;
    std::unique_ptr<MinimaFinder> minimaFinder(StarList stars, const NightWindow& night,
                                               OpenSpan inside) const override;
    StarNightsOf starNights(const NightWindow& night) const override;
    double sunAltitude(double jd) const override;
    std::unique_ptr<SearchSky> searchSky() const override;
    Circumstances circumstances(const Star& star, double jd, double start, double end) const override;

private:
    Observatory site_;
};

}  // namespace kelvarix
