#include "chart/chart_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/format.h"

namespace kelvarix {

double chartHour(double jd, double jd_night0) { return (jd - jd_night0) * 24.0 + 24.0; }

std::vector<double> chartHours(std::span<const double> jd, double jd_night0) {
    std::vector<double> hours;
    hours.reserve(jd.size());
    for (double instant : jd) hours.push_back(chartHour(instant, jd_night0));
    return hours;
}

std::vector<HourTick> hourTicks(double first, double last) {
    std::vector<HourTick> ticks;
    if (!std::isfinite(first) || !std::isfinite(last)) return ticks;
    for (double hour = std::floor(first) + 1; hour <= std::floor(last); hour += 1) {
        double shown = hour >= 24 ? hour - 24 : hour;
        ticks.push_back({hour, fmt::format("{}", static_cast<long long>(shown))});
    }
    return ticks;
}

std::string timeAxisLabel(const DateTime& evening, const DateTime& morning) {
    return fmt::format("UT ({}.{}.{} - {}.{}.{})", evening.day, evening.month, evening.year, morning.day,
                       morning.month, morning.year);
}

std::optional<std::pair<std::size_t, std::size_t>> twilightSpan(std::span<const double> sunAlt,
                                                                double threshold) {
    std::optional<std::size_t> first, last;
    for (std::size_t i = 0; i < sunAlt.size(); ++i) {
        if (sunAlt[i] <= threshold) {  // false for nan: an unknown altitude is no limit
            if (!first) first = i;
            last = i;
        }
    }
    if (!first) return std::nullopt;
    return std::pair{*first, *last};
}

MoonPhaseOutlines moonPhaseOutlines(double faza, double lastHour) {
    constexpr double radius = 5;
    const double centreX = lastHour - 1, centreY = 80;
    auto place = [&](double u, double v) { return ChartPoint{centreX + kChartAspect * u, centreY + v}; };
    // The half-width of the disc at height v; the steps of 0.1 may overshoot
    // the radius by a rounding error.
    auto halfWidth = [&](double v) { return std::sqrt(std::max(0.0, radius * radius - v * v)); };

    MoonPhaseOutlines outlines;
    outlines.waxing = faza <= 0.5;
    for (int i = 0; i <= 62; ++i) {
        double a = i * 0.1;
        outlines.disc.push_back(place(radius * std::cos(a), radius * std::sin(a)));
    }
    double g = outlines.waxing ? faza : faza - 0.5;
    double theta = 2 * std::numbers::pi * g;
    for (int i = 0; i <= 100; ++i) {  // the terminator, from the bottom up
        double v = -radius + i * 0.1;
        outlines.cover.push_back(place(std::cos(theta) * halfWidth(v), v));
    }
    for (int i = 0; i <= 100; ++i) {  // the right limb, from the top down
        double v = radius - i * 0.1;
        outlines.cover.push_back(place(halfWidth(v), v));
    }
    return outlines;
}

std::pair<std::size_t, std::size_t> pageRange(Page page, std::size_t starCount) {
    auto clamp = [&](long index) {
        return static_cast<std::size_t>(std::clamp<long>(index, 0, static_cast<long>(starCount)));
    };
    return {clamp(page.start), clamp(page.stop)};
}

Page pageBack(Page page) {
    page.start -= kStarsPerPage;
    page.stop -= kStarsPerPage;
    if (page.start < 0) page = Page{};
    return page;
}

Page pageForward(Page page, std::size_t starCount) {
    Page next{page.start + kStarsPerPage, page.stop + kStarsPerPage};
    if (next.start > static_cast<long>(starCount) - 1) return page;  // no star left: stay
    return next;
}

std::vector<std::string> pageTypes(std::span<const Star> pageStars) {
    std::vector<std::string> types;
    for (const Star& star : pageStars) {
        if (std::find(types.begin(), types.end(), star.typ) == types.end()) types.push_back(star.typ);
    }
    return types;
}

std::string pageTitle(const std::vector<std::string>& types) {
    std::string title = "Stars type: ";
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (i > 0) title += " + ";
        title += types[i];
    }
    return title;
}

std::string starLine(const Star& star) { return star.name + " " + star.typ + " " + star.info; }

}  // namespace kelvarix
