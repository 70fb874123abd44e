#pragma once
// The night chart window "KELVARA": the stars' altitudes six to a page over
// the hours of the night, with the Moon, the twilight limits and a drawing of
// the Moon's phase. Keys and mouse buttons page through the catalogue, save
// the chart as a PNG image or close the window.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <qcustomplot.h>

#include "catalogue/ephemeris.h"
#include "catalogue/night_window.h"
#include "catalogue/star.h"
#include "chart/chart_geometry.h"
#include "chart/chart_scheme.h"
#include "common/console.h"

namespace kelvarix {

// Fills alt, min and part of stars[first, last) before their page is drawn.
using PreparePage = std::function<void(std::size_t first, std::size_t last)>;

class ChartWindow : public QCustomPlot {
public:
    // Draws the whole chart with its first page; prints the page's lines.
    ChartWindow(Console& console, std::vector<Star>& stars, const NightWindow& night,
                const SunRecord& sun, const MoonRecord& moon, const ChartScheme& scheme,
                PreparePage preparePage);

    // The page shown: stars start .. stop-1.
    Page page() const { return page_; }
    // The page's own drawn items, in drawing order: per star its curve, then
    // per minimum the eclipse track and the marker.
    const std::vector<QCPAbstractPlottable*>& figs() const { return figs_; }
    QString titleText() const { return title_->text(); }
    QCPItemText* title() const { return title_; }

    void pageBack();
    void pageForward();

    // Writes the chart as it is now as a PNG image. On failure prints one
    // line naming the file and returns false.
    bool save(const std::string& path);

    // The handlers behind the window's events, by key name and button number.
    void press(std::string_view keyName);
    void onclick(int button);

    // Called once when the window has been closed.
    void setOnClosed(std::function<void()> onClosed) { onClosed_ = std::move(onClosed); }

    // Places the plot area for the window's size (called on every resize).
    void arrange();

    static constexpr int kWidth = 960;
    static constexpr int kHeight = 720;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void drawTwilight(const SunRecord& sun);
    void drawMoonPhase(double faza);
    void setUpAxes(const NightWindow& night);
    QCPCurve* polyline(const std::vector<ChartPoint>& points, const QPen& pen);
    QCPGraph* graph(const QVector<double>& x, const QVector<double>& y, const QPen& pen);
    void PlotStars();
    void removePage();
    void placeLegend();

    Console& console_;
    std::vector<Star>& stars_;
    const NightWindow& night_;
    const ChartScheme& scheme_;
    PreparePage preparePage_;
    std::function<void()> onClosed_;

    Page page_;
    std::vector<QCPAbstractPlottable*> figs_;
    QCPItemText* title_ = nullptr;
};

}  // namespace kelvarix
