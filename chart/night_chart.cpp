/*
 * Draws the night chart, either one chosen page into a PNG or a window that the user pages
 * through. Both ways first make the Qt application, since no widget may exist before it, and then
 * a ChartWindow that takes over nightsOf. An error the window has kept is read through failure()
 * and rethrown after paging or after the event loop.
 */
#include "chart/night_chart.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <utility>

#include <QApplication>
#include <QEventLoop>

#include "chart/chart_scheme.h"
#include "chart/chart_window.h"
#include "chart/display.h"
#include "common/error.h"
#include "common/format.h"
#include "common/text.h"

namespace kelvarix {

void printChartHelp(Console& console) {
    console.line("left-click / \"-\" / left-key / \"a\" -> back");
    console.line("right-click / \"+\" / right-key / \"d\" -> forward");
    console.line();
    console.line("full circle = primary minimum");
    console.line("empty circle = secondary minimum");
    console.line("------------------");
    console.line();
}

void saveNightChart(Console& console, StarList stars, const NightWindow& night,
                    const SunRecord& sun, const MoonRecord& moon, bool dark, StarNightsOf nightsOf,
                    long page, const std::string& png) {
    // Rounds up: at six stars a page, 13 stars give (13 + 5) / 6 = 3 pages. An empty list gives 0,
    // raised to 1 so that page 1 still exists.
    const long pages = std::max<long>(1, (static_cast<long>(stars.size()) + kStarsPerPage - 1) / kStarsPerPage);
    if (page < 1 || page > pages)
        throw Error(fmt::format("the chart has pages 1 to {}, not page {}", pages, page));
    ensureChartApplication(true);
    ChartWindow window(console, stars, night, sun, moon, chartScheme(dark), std::move(nightsOf));
    for (long p = 1; p < page; ++p) window.pageForward();
    // Checked before saving, so that a failed page leaves no image behind.
    if (window.failure()) std::rethrow_exception(window.failure());
    if (!window.save(png)) throw Error(fmt::format("cannot write the chart to {}", kelvarix::quoted(png)));
    console.line(fmt::format("Chart saved to file \"{}\"", std::filesystem::absolute(png).string()));
}

void showNightChart(Console& console, StarList stars, const NightWindow& night,
                    const SunRecord& sun, const MoonRecord& moon, bool dark, StarNightsOf nightsOf) {
    bool onScreen = ensureChartApplication();
    printChartHelp(console);
    if (!onScreen) console.line("No display can be opened: the chart is drawn off-screen.");

    ChartWindow window(console, stars, night, sun, moon, chartScheme(dark), std::move(nightsOf));
    if (!onScreen) {
        const std::string file = "kelvarix.png";
        if (window.save(file)) {
            console.line(fmt::format("Chart saved to file \"{}\"", std::filesystem::absolute(file).string()));
            console.line();
        }
        return;
    }

    // A loop of its own makes this call wait for this window alone; the application lives on for
    // the next chart.
    QEventLoop loop;
    window.setOnClosed([&loop] { loop.quit(); });
    window.show();
    window.raise();
    window.activateWindow();
    loop.exec();
    // Rethrown only here because exceptions must not pass through Qt's event loop.
    if (window.failure()) std::rethrow_exception(window.failure());
}

}  // namespace kelvarix
