/*
 * Binds one observing site to the standard astronomy, so that callers get Sun, Moon and star
 * results for it without passing the site again. The object holds no state besides that site.
 */
#pragma once
// The standard astronomy: the closed formulas of Meeus, geometric altitudes,
// the catalogue's times taken as UT.
#include "night/astronomy.h"

namespace kelvarix {

class StandardAstronomy : public Astronomy {
public:
    explicit StandardAstronomy(const Observatory& site) : site_(site) {}

    std::string_view name() const override { return "standard"; }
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
    // Held by value, so the observatory given to the constructor need not outlive this object.
    Observatory site_;
};

}  // namespace kelvarix
