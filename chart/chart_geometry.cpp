#include "chart/chart_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/format.h"
#include "common/text.h"

namespace kelvarix {

double chartHour(double jd, double jd_night0) { return (jd - jd_night0) * 24.0 + 24.0; }

std::vector<double> chartHours(std::span<const double> jd, double jd_night0) {
    std::vector<double> hours;
    hours.reserve(jd.size());
    for (double instant : jd) hours.push_back(chartHour(instant, jd_night0));
    return hours;
}

// A night lasts a year at most. An axis of more hours than a leap year holds
// belongs to a night whose instants rounding has run together (a longitude
// of 1e29 degrees puts them there), and gets no ticks rather than billions;
// beyond 2^53 an hour plus one would not even be the next hour.
constexpr double kMostTickedHours = 366 * 24;

std::vector<HourTick> hourTicks(double first, double last) {
    std::vector<HourTick> ticks;
    if (!std::isfinite(first) || !std::isfinite(last)) return ticks;
    const double from = std::floor(first), to = std::floor(last);
    if (!(to - from <= kMostTickedHours)) return ticks;
    for (double step = 1; step <= to - from; step += 1) {
        const double hour = from + step;
        const double shown = hour >= 24 ? hour - 24 : hour;
        ticks.push_back({hour, fmt::format("{}", wholeForPrinting(shown))});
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

namespace {

// "\xNN" for each escaped byte, or one character.
std::size_t width(TextPiece piece) { return piece.escaped ? 4 * piece.bytes : 1; }

void append(std::string& out, std::string_view text, std::size_t i, TextPiece piece) {
    if (piece.escaped) appendHexEscapes(out, text.substr(i, piece.bytes));
    else out.append(text.substr(i, piece.bytes));
}

}  // namespace

std::string shownText(std::string_view text, std::size_t maxChars) {
    if (maxChars == 0) return "";
    std::string out;
    std::size_t shown = 0;  // characters in out
    std::size_t cut = 0;    // the size of out when it last showed at most maxChars - 1 characters
    for (std::size_t i = 0; i < text.size();) {
        const TextPiece piece = textPieceAt(text, i);
        if (shown + width(piece) > maxChars) {
            out.resize(cut);
            return out + "\xe2\x80\xa6";  // U+2026, one character in the room left for it
        }
        append(out, text, i, piece);
        shown += width(piece);
        i += piece.bytes;
        if (shown < maxChars) cut = out.size();
    }
    return out;
}

std::string withoutControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t kept = 0;  // text[0, kept) is in out already
    for (std::size_t i = firstEscapedPiece(text); i < text.size(); i = firstEscapedPiece(text, kept)) {
        // What is shown as it is goes over in one piece: a line may be
        // megabytes long.
        out.append(text.substr(kept, i - kept));
        const TextPiece piece = textPieceAt(text, i);
        append(out, text, i, piece);
        kept = i + piece.bytes;
    }
    out.append(text.substr(kept));
    return out;
}

std::string legendName(const Star& star) { return shownText(star.name, kLegendNameChars); }

std::vector<std::string> pageTypes(StarList pageStars) {
    std::vector<std::string> types;
    for (const Star& star : pageStars) {
        if (std::find(types.begin(), types.end(), star.typ) == types.end()) types.emplace_back(star.typ);
    }
    return types;
}

std::string pageTitle(const std::vector<std::string>& types) {
    // Each type's first kTitleChars characters are more than the title can
    // show, and the join stays small however long the headings are. The cut
    // falls where a character starts, which no escape or character shown
    // straddles, so the shortened title is the same as the full one's.
    std::string title = "Stars type: ";
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (i > 0) title += " + ";
        title += firstChars(types[i], kTitleChars);
    }
    return shownText(title, kTitleChars);
}

std::string starLine(const Star& star) {
    std::string line = withoutControls(star.name);
    for (std::string_view field : {star.typ, star.info}) {
        line += ' ';
        line += withoutControls(field);
    }
    return line;
}

}  // namespace kelvarix
