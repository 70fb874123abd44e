#include "chart/chart_window.h"

#include <algorithm>

#include <QBuffer>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "astro/calendar.h"
#include "chart/chart_keys.h"
#include "chart/foreground.h"
#include "common/error.h"
#include "common/files.h"

namespace kelvarix {
namespace {

constexpr double kAltitudeTop = 90;
constexpr double kCurveWidth = 1.5;
constexpr double kTrackWidth = 3;
constexpr double kMarkerSize = 10;
constexpr double kTitleHeight = 1.2;  // title and legend, in plot-area heights above its bottom
const char* const kMoonLayer = "moonphase";

QVector<double> toVector(std::span<const double> values) { return QVector<double>(values.begin(), values.end()); }

}  // namespace

ChartWindow::ChartWindow(Console& console, std::vector<Star>& stars, const NightWindow& night,
                         const SunRecord& sun, const MoonRecord& moon, const ChartScheme& scheme,
                         PreparePage preparePage)
    : console_(console), stars_(stars), night_(night), scheme_(scheme), preparePage_(std::move(preparePage)) {
    setWindowTitle("KELVARA");
    resize(kWidth, kHeight);
    setFocusPolicy(Qt::StrongFocus);
    setAutoAddPlottableToLegend(false);
    setBackground(scheme.figureBackground);
    axisRect()->setBackground(scheme.figureBackground);
    axisRect()->setAutoMargins(QCP::msNone);
    // The Moon's drawing lies above every curve, line and marker.
    addLayer(kMoonLayer, layer("main"), QCustomPlot::limAbove);

    title_ = new QCPItemText(this);
    title_->setClipToAxisRect(false);
    title_->position->setType(QCPItemPosition::ptAxisRectRatio);
    title_->position->setCoords(0.5, 1 - kTitleHeight);  // the ratio counts from the top down
    title_->setPositionAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    QFont titleFont = font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    title_->setFont(titleFont);
    title_->setColor(scheme.furniture);
    title_->setText("");

    drawTwilight(sun);
    graph(toVector(chartHours(night.jd, night.jd_night0)), toVector(moon.alt), QPen(scheme.moon, kCurveWidth));

    legend->setBrush(Qt::NoBrush);
    legend->setBorderPen(Qt::NoPen);
    legend->setFillOrder(QCPLegend::foColumnsFirst);
    legend->setWrap(3);
    // The legend is placed in plot-area units, which the inset layout's own
    // margins would shift.
    axisRect()->insetLayout()->setAutoMargins(QCP::msNone);
    axisRect()->insetLayout()->setMargins(QMargins());
    axisRect()->insetLayout()->setInsetPlacement(0, QCPLayoutInset::ipFree);
    PlotStars();

    drawMoonPhase(moon.faza);
    setUpAxes(night);
    if (scheme.dark) set_foregroundcolor(*axisRect(), title_, legend, scheme.furniture);
    for (QCPAxis* axis : {xAxis, yAxis}) {
        axis->grid()->setVisible(true);
        axis->grid()->setPen(scheme.grid);
    }
    arrange();
    replot();
}

void ChartWindow::drawTwilight(const SunRecord& sun) {
    if (!sun.alt) return;
    std::vector<double> hours = chartHours(night_.jd_sun, night_.jd_night0);
    std::size_t count = std::min(hours.size(), sun.alt->size());
    std::span<const double> alt(sun.alt->data(), count);
    const std::pair<double, QColor> limits[] = {
        {-6, scheme_.twilight6}, {-12, scheme_.twilight12}, {-18, scheme_.twilight18}};
    for (const auto& [threshold, colour] : limits) {
        auto span = twilightSpan(alt, threshold);
        if (!span) continue;
        QPen pen(colour, kCurveWidth, Qt::DashLine);
        for (std::size_t index : {span->first, span->second}) {
            double x = hours[index];
            polyline({{x, 0}, {x, kAltitudeTop}}, pen);
        }
    }
}

void ChartWindow::drawMoonPhase(double faza) {
    if (night_.jd.empty()) return;
    MoonPhaseOutlines outlines = moonPhaseOutlines(faza, chartHour(night_.jd.back(), night_.jd_night0));
    const QColor& discColour = outlines.waxing ? scheme_.background : scheme_.moon;
    const QColor& coverColour = outlines.waxing ? scheme_.moon : scheme_.background;
    for (auto [points, colour] : {std::pair{&outlines.disc, discColour}, std::pair{&outlines.cover, coverColour}}) {
        QCPCurve* shape = polyline(*points, QPen(colour, 1));
        shape->setBrush(colour);
        shape->setLayer(kMoonLayer);
    }
}

void ChartWindow::setUpAxes(const NightWindow& night) {
    double first = night.jd.empty() ? 0 : chartHour(night.jd.front(), night.jd_night0);
    double last = night.jd.empty() ? 24 : chartHour(night.jd.back(), night.jd_night0);
    xAxis->setRange(first, last);
    yAxis->setRange(0, kAltitudeTop);

    auto ticker = QSharedPointer<QCPAxisTickerText>::create();
    for (const HourTick& tick : hourTicks(first, last)) ticker->addTick(tick.at, QString::fromStdString(tick.label));
    xAxis->setTicker(ticker);

    xAxis->setLabel(QString::fromStdString(timeAxisLabel(jd2date(night.jd0), jd2date(night.jd0 + 1))));
    yAxis->setLabel("Altitude (deg)");

    // A closed frame: the top and right axes draw only their line.
    for (QCPAxis* axis : {xAxis2, yAxis2}) {
        axis->setVisible(true);
        axis->setTicks(false);
        axis->setTickLabels(false);
    }
    for (QCPAxis* axis : {xAxis, yAxis}) {
        axis->setSubTicks(false);
        axis->setTickLength(0, 5);
    }
}

QCPCurve* ChartWindow::polyline(const std::vector<ChartPoint>& points, const QPen& pen) {
    auto* curve = new QCPCurve(xAxis, yAxis);
    QVector<double> x, y;
    for (const ChartPoint& point : points) {
        x.push_back(point.x);
        y.push_back(point.y);
    }
    curve->setData(x, y);
    curve->setPen(pen);
    return curve;
}

QCPGraph* ChartWindow::graph(const QVector<double>& x, const QVector<double>& y, const QPen& pen) {
    QCPGraph* line = addGraph();
    int count = static_cast<int>(std::min(x.size(), y.size()));
    line->setData(x.first(count), y.first(count));
    line->setPen(pen);
    return line;
}

void ChartWindow::PlotStars() {
    auto [first, last] = pageRange(page_, stars_.size());
    if (preparePage_ && first < last) preparePage_(first, last);

    const double night0 = night_.jd_night0;
    QVector<double> hours = toVector(chartHours(night_.jd, night0));
    figs_.clear();
    legend->clearItems();
    legend->setTextColor(scheme_.legendText);
    for (std::size_t i = first; i < last; ++i) {
        const Star& star = stars_[i];
        const QColor& colour = scheme_.page[i - first];

        QCPGraph* curve = graph(hours, toVector(star.alt), QPen(colour, kCurveWidth));
        curve->setName(QString::fromStdString(star.name));
        curve->addToLegend(legend);
        figs_.push_back(curve);
        console_.line(starLine(star));

        for (std::size_t j = 0; j < star.min.size(); ++j) {
            QVector<double> trackHours, trackAlt;
            if (j < star.part.jd.size() && j < star.part.alt.size()) {
                trackHours = toVector(chartHours(star.part.jd[j], night0));
                trackAlt = toVector(star.part.alt[j]);
            }
            figs_.push_back(graph(trackHours, trackAlt, QPen(colour, kTrackWidth)));

            QCPGraph* marker = graph({chartHour(star.min.jd[j], night0)}, {star.min.alt[j]}, QPen(colour));
            marker->setLineStyle(QCPGraph::lsNone);
            bool primary = star.min.kind[j] == 0;
            marker->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, QPen(colour, 1),
                                                    primary ? colour : scheme_.background, kMarkerSize));
            figs_.push_back(marker);
        }
    }
    console_.line("-----------------");
    console_.line();
    console_.out().flush();  // the lines belong to the page now on the screen

    legend->setVisible(legend->itemCount() > 0);
    title_->setText(QString::fromStdString(pageTitle(pageTypes(stars_, page_))));
}

void ChartWindow::removePage() {
    for (QCPAbstractPlottable* item : figs_) removePlottable(item);
    figs_.clear();
}

void ChartWindow::pageBack() {
    removePage();
    page_ = kelvarix::pageBack(page_);
    PlotStars();
    arrange();
    replot();
}

void ChartWindow::pageForward() {
    removePage();
    page_ = kelvarix::pageForward(page_, stars_.size());
    PlotStars();
    arrange();
    replot();
}

bool ChartWindow::save(const std::string& path) {
    arrange();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    bool drawn = toPixmap(width(), height()).save(&buffer, "PNG");
    try {
        if (!drawn) throw Error("cannot draw the chart image \"" + path + "\"");
        writeFileAtomically(".", path, std::string(png.constData(), static_cast<std::size_t>(png.size())));
    } catch (const Error& error) {
        console_.line(error.what());
        return false;
    }
    return true;
}

void ChartWindow::press(std::string_view keyName) {
    switch (keyAction(keyName)) {
    case ChartAction::back: pageBack(); break;
    case ChartAction::forward: pageForward(); break;
    case ChartAction::save: save("kelvarix.png"); break;
    case ChartAction::close: close(); break;
    case ChartAction::none: break;
    }
}

void ChartWindow::onclick(int button) {
    switch (buttonAction(button)) {
    case ChartAction::back: pageBack(); break;
    case ChartAction::forward: pageForward(); break;
    default: break;
    }
}

void ChartWindow::keyPressEvent(QKeyEvent* event) {
    press(chartKeyName(*event));
    event->accept();
}

void ChartWindow::mousePressEvent(QMouseEvent* event) {
    QCustomPlot::mousePressEvent(event);
    onclick(chartButtonNumber(event->button()));
}

void ChartWindow::resizeEvent(QResizeEvent* event) {
    QCustomPlot::resizeEvent(event);
    arrange();
    replot(QCustomPlot::rpQueuedReplot);
}

void ChartWindow::closeEvent(QCloseEvent* event) {
    QCustomPlot::closeEvent(event);
    if (onClosed_) {
        auto onClosed = std::move(onClosed_);
        onClosed_ = nullptr;
        onClosed();
    }
}

void ChartWindow::arrange() {
    setViewport(rect());
    const double w = width(), h = height();
    // The usual plotting region of a figure, in figure fractions, with its
    // height cut to 0.85 to leave room above for the legend and the title.
    double left = 0.125 * w, bottom = 0.11 * h;
    double boxWidth = (0.9 - 0.125) * w;
    double boxHeight = (0.88 - 0.11) * h * 0.85;
    // One degree of altitude as long as kChartAspect hours: the box shrinks
    // about its centre, the axis ranges stay.
    double hours = xAxis->range().size();
    if (hours > 0) {
        double wanted = kChartAspect * yAxis->range().size() / hours;  // height / width
        if (boxHeight > boxWidth * wanted) {
            bottom += (boxHeight - boxWidth * wanted) / 2;
            boxHeight = boxWidth * wanted;
        } else {
            left += (boxWidth - boxHeight / wanted) / 2;
            boxWidth = boxHeight / wanted;
        }
    }
    int l = qRound(left), b = qRound(bottom);
    int t = qRound(h - bottom - boxHeight), r = qRound(w - left - boxWidth);
    axisRect()->setMargins(QMargins(l, t, r, b));
    axisRect()->setOuterRect(rect());
    placeLegend();
}

void ChartWindow::placeLegend() {
    // Upper centre of the legend at the middle of the plot area, 1.2 heights
    // above its bottom, whatever the legend's size.
    QRect box = axisRect()->rect();
    if (box.width() <= 0 || box.height() <= 0) return;
    QSize size = legend->minimumOuterSizeHint();
    double widthRatio = double(size.width()) / box.width();
    axisRect()->insetLayout()->setInsetRect(
        0, QRectF(0.5 - widthRatio / 2, 1 - kTitleHeight, widthRatio, double(size.height()) / box.height()));
}

}  // namespace kelvarix
