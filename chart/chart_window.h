#pragma once
// The night chart window "KELVARA": the stars' altitudes six to a page over
// the hours of the night, with the Moon, the twilight limits and a drawing of
// the Moon's phase. Keys and mouse buttons page through the catalogue, save
// the chart as a PNG image or close the window.
//
// The window draws what it is given. Turning to a page computes that page's
// star nights from the catalogue and the night's sky, prints the page's
// console lines and hands the page to the drawing, which keeps the plottables
// it made; turning away removes exactly those.
#include <exception>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <qcustomplot.h>

#include "night/night_records.h"
#include "night/night_window.h"
#include "catalogue/catalogue.h"
#include "night/star_night.h"
#include "chart/chart_geometry.h"
#include "chart/chart_scheme.h"
#include "common/console.h"

namespace kelvarix {

// One page as it is drawn: up to six stars and their nights, paired by index.
struct ChartPage {
    StarList stars;
    std::vector<StarNight> nights;
};

class ChartWindow : public QCustomPlot {
public:
    // Draws the night and the first page, and prints the first page's lines.
    //   stars: the whole catalogue, in catalogue order; it must outlive the
    //     window, which reads it whenever it turns to a page.
    //   night: the night's grids; its 10-minute grid jd (JD, UT) spans the
    //     time axis. Kept by reference, like stars.
    //   sun: alt in degrees on night.jd_sun; an empty alt draws no twilight
    //     limits.
    //   moon: alt in degrees on night.jd; faza, the age as a fraction of the
    //     lunation, chooses the phase drawn.
    //   nightsOf: computes each page's star nights when the chart turns to
    //     the page.
    // Throws Error when the first page's star nights cannot be computed.
    ChartWindow(Console& console, StarList stars, const NightWindow& night,
                const SunRecord& sun, const MoonRecord& moon, const ChartScheme& scheme, StarNightsOf nightsOf);

    // The page shown: stars start .. stop-1.
    Page page() const { return page_; }
    // The page's own plottables, in drawing order: per star its curve, then
    // per minimum the eclipse track and the marker.
    const std::vector<QCPAbstractPlottable*>& pageItems() const { return pageItems_; }
    QString titleText() const { return title_->text(); }
    QCPItemText* title() const { return title_; }

    // Turn one page back or forward (or draw the same page again at either
    // end), print its lines and replot. Throws Error when the page's star
    // nights cannot be computed; the page shown then stays as it was.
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

    // What ended the window when a key or a button failed (a page whose star
    // nights could not be computed); null otherwise. Qt's event loop cannot
    // carry an exception, so the window closes and keeps it for the caller
    // to throw again.
    std::exception_ptr failure() const { return failure_; }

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

    // Computes the page, draws it in place of the one shown, prints its lines.
    void turnTo(Page page);
    // Draws the page's stars, legend and title; returns the plottables made.
    std::vector<QCPAbstractPlottable*> drawPage(const ChartPage& page);
    void removePage();
    void printPage(StarList stars);
    // Runs an event's action; a failure closes the window (see failure()).
    void handle(const std::function<void()>& action);
    void placeLegend();

    Console& console_;
    StarList stars_;
    const NightWindow& night_;
    const ChartScheme& scheme_;
    StarNightsOf nightsOf_;
    std::function<void()> onClosed_;
    std::exception_ptr failure_;

    Page page_;
    std::vector<QCPAbstractPlottable*> pageItems_;
    QCPItemText* title_ = nullptr;
};

}  // namespace kelvarix
