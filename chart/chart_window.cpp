/*
 * Draws one night in a QCustomPlot window. The constructor lays down what stays as long as the
 * window does (twilight lines, Moon, axes, legend box) and then turns to the first page. Page
 * changes go through turnTo, which computes the star nights first, then swaps the plottables in
 * pageItems_, prints the lines and replots. Key and button events become actions run inside
 * handle, which stores an exception in failure_ and closes the window. Margins and legend position
 * are computed by hand, so arrange must run again whenever the window's size or the legend's
 * entries change.
 */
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
const EclipseTrack kNoTrack;  // a minimum without its track still gets an (empty) entry

QVector<double> toVector(std::span<const double> values) { return QVector<double>(values.begin(), values.end()); }

}  // namespace

ChartWindow::ChartWindow(Console& console, StarList stars, const NightWindow& night,
                         const SunRecord& sun, const MoonRecord& moon, const ChartScheme& scheme, StarNightsOf nightsOf)
    : console_(console), stars_(stars), night_(night), scheme_(scheme), nightsOf_(std::move(nightsOf)) {
    setWindowTitle("KELVARA");
    resize(kWidth, kHeight);
    setFocusPolicy(Qt::StrongFocus);
    // Only star curves belong in the legend, and drawPage adds them itself; the Moon, twilight
    // lines, tracks and markers stay out.
    setAutoAddPlottableToLegend(false);
    setBackground(scheme.figureBackground);
    axisRect()->setBackground(scheme.figureBackground);
    // Automatic margins would overwrite the ones arrange sets.
    axisRect()->setAutoMargins(QCP::msNone);
    // The Moon's drawing lies above every curve, line and marker.
    addLayer(kMoonLayer, layer("main"), QCustomPlot::limAbove);

    title_ = new QCPItemText(this);
    title_->setClipToAxisRect(false);
    title_->position->setType(QCPItemPosition::ptAxisRectRatio);
    // 1 - 1.2 = -0.2, a fifth of the plot's height above its top edge. The title stands on that
    // height and the legend hangs from it.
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
    legend->setTextColor(scheme.legendText);  // each page's entries take it on
    // Wrapping at three columns puts a full page of six stars in two rows.
    legend->setFillOrder(QCPLegend::foColumnsFirst);
    legend->setWrap(3);
    // The legend is placed in plot-area units, which the inset layout's own
    // margins would shift.
    axisRect()->insetLayout()->setAutoMargins(QCP::msNone);
    axisRect()->insetLayout()->setMargins(QMargins());
    // Element 0 of the inset layout is the legend; free placement lets placeLegend give it a
    // rectangle.
    axisRect()->insetLayout()->setInsetPlacement(0, QCPLayoutInset::ipFree);

    drawMoonPhase(moon.faza);
    setUpAxes(night);
    if (scheme.dark) set_foregroundcolor(*axisRect(), title_, legend, scheme.furniture);
    for (QCPAxis* axis : {xAxis, yAxis}) {
        axis->grid()->setVisible(true);
        axis->grid()->setPen(scheme.grid);
    }
    // Comes last because turnTo calls arrange, which reads the axis ranges and places the legend.
    turnTo(Page{});
}

void ChartWindow::drawTwilight(const SunRecord& sun) {
    std::vector<double> hours = chartHours(night_.jd_sun, night_.jd_night0);
    // Cut to the shorter array, so that an index from twilightSpan is valid in hours as well.
    std::span<const double> alt(sun.alt.data(), std::min(hours.size(), sun.alt.size()));
    const std::pair<double, QColor> limits[] = {
        {-6, scheme_.twilight6}, {-12, scheme_.twilight12}, {-18, scheme_.twilight18}};
    for (const auto& [threshold, colour] : limits) {
        auto span = twilightSpan(alt, threshold);
        if (!span) continue;
        QPen pen(colour, kCurveWidth, Qt::DashLine);
        // The lines stand on the first and last samples at or below the limit, not on interpolated
        // crossings. If only one sample is that low, both lines fall on the same hour.
        for (std::size_t index : {span->first, span->second}) {
            double x = hours[index];
            polyline({{x, 0}, {x, kAltitudeTop}}, pen);
        }
    }
}

void ChartWindow::drawMoonPhase(double faza) {
    // The drawing hangs from the last hour, which an empty night does not have.
    if (night_.jd.empty()) return;
    MoonPhaseOutlines outlines = moonPhaseOutlines(faza, chartHour(night_.jd.back(), night_.jd_night0));
    // The cover is the part right of the terminator in both halves of the lunation, so the colours
    // must tell them apart. At faza 0.25 and 0.75 the terminator is straight (the cosine of a
    // quarter turn is 0): the first puts a lit right half over an unlit disc, the second an unlit
    // right half over a lit one.
    const QColor& discColour = outlines.waxing ? scheme_.background : scheme_.moon;
    const QColor& coverColour = outlines.waxing ? scheme_.moon : scheme_.background;
    for (auto [points, colour] : {std::pair{&outlines.disc, discColour}, std::pair{&outlines.cover, coverColour}}) {
        QCPCurve* shape = polyline(*points, QPen(colour, 1));
        shape->setBrush(colour);
        shape->setLayer(kMoonLayer);
    }
}

void ChartWindow::setUpAxes(const NightWindow& night) {
    // An empty night still gets a usable axis, 0 to 24 hours.
    double first = night.jd.empty() ? 0 : chartHour(night.jd.front(), night.jd_night0);
    double last = night.jd.empty() ? 24 : chartHour(night.jd.back(), night.jd_night0);
    xAxis->setRange(first, last);
    yAxis->setRange(0, kAltitudeTop);

    // Positions run on past midnight while labels start again, so each tick carries its own text:
    // position 25 is labelled 1.
    auto ticker = QSharedPointer<QCPAxisTickerText>::create();
    for (const HourTick& tick : hourTicks(first, last)) ticker->addTick(tick.at, QString::fromStdString(tick.label));
    xAxis->setTicker(ticker);

    xAxis->setLabel(QString::fromStdString(timeAxisLabel(jd2date(night.jd0), jd2date(night.jd0 + 1))));
    yAxis->setLabel("Altitude (deg)");

    // A closed frame: the top and right axes draw only their line (the box
    // gives them no tick labels, and they are to have no ticks either).
    axisRect()->setupFullAxesBox();
    for (QCPAxis* axis : {xAxis2, yAxis2}) axis->setTicks(false);
    for (QCPAxis* axis : {xAxis, yAxis}) {
        axis->setSubTicks(false);
        // Length 0 inside and 5 outside: the ticks point away from the plot.
        axis->setTickLength(0, 5);
    }
}

// A QCPCurve joins points in the order given, whereas a graph sorts them by x, which would spoil
// closed outlines. The plot owns the curve.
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

// Draws as many points as the shorter array has. The plot owns the graph, so the pointer holds
// until removePlottable.
QCPGraph* ChartWindow::graph(const QVector<double>& x, const QVector<double>& y, const QPen& pen) {
    QCPGraph* line = addGraph();
    int count = static_cast<int>(std::min(x.size(), y.size()));
    line->setData(x.first(count), y.first(count));
    line->setPen(pen);
    return line;
}

void ChartWindow::turnTo(Page page) {
    // The last page may be partly filled: with 8 stars, the page 6 to 12 gives the range [6, 8).
    auto [first, last] = pageRange(page, stars_.size());
    ChartPage shown{stars_.subspan(first, last - first), {}};
    shown.nights = nightsOf_(shown.stars);  // before anything changes: it may throw
    removePage();
    pageItems_ = drawPage(shown);
    page_ = page;
    printPage(shown.stars);
    // The legend's size depends on the entries just added, so it is placed only now.
    arrange();
    replot();
}

std::vector<QCPAbstractPlottable*> ChartWindow::drawPage(const ChartPage& page) {
    std::vector<QCPAbstractPlottable*> items;
    const double night0 = night_.jd_night0;
    const QVector<double> hours = toVector(chartHours(night_.jd, night0));
    // A star without a night is not drawn. A page holds at most six stars, which keeps the index
    // within scheme_.page.
    for (std::size_t i = 0; i < page.stars.size() && i < page.nights.size(); ++i) {
        const StarNight& night = page.nights[i];
        const QColor& colour = scheme_.page[i];

        QCPGraph* curve = graph(hours, toVector(night.alt), QPen(colour, kCurveWidth));
        curve->setName(QString::fromStdString(legendName(page.stars[i])));
        curve->addToLegend(legend);
        items.push_back(curve);

        for (std::size_t j = 0; j < night.minima.size(); ++j) {
            const Minimum& minimum = night.minima[j];
            // A missing track still makes a graph, so a star with two minima adds five items: its
            // curve, then track and marker twice.
            const EclipseTrack& track = j < night.eclipses.size() ? night.eclipses[j] : kNoTrack;
            items.push_back(
                graph(toVector(chartHours(track.jd, night0)), toVector(track.alt), QPen(colour, kTrackWidth)));

            QCPGraph* marker = graph({chartHour(minimum.jd, night0)}, {minimum.alt}, QPen(colour));
            marker->setLineStyle(QCPGraph::lsNone);
            // A primary minimum is filled with the star's colour; any other kind looks hollow.
            const QColor& inside = minimum.kind == MinimumKind::primary ? colour : scheme_.background;
            marker->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, QPen(colour, 1), inside, kMarkerSize));
            items.push_back(marker);
        }
    }
    legend->setVisible(legend->itemCount() > 0);
    title_->setText(QString::fromStdString(pageTitle(pageTypes(page.stars))));
    return items;
}

void ChartWindow::removePage() {
    // Removing a plottable also takes its entry out of the legend.
    for (QCPAbstractPlottable* item : pageItems_) removePlottable(item);
    // removePlottable has deleted the objects, so these pointers must not be kept.
    pageItems_.clear();
}

void ChartWindow::printPage(StarList stars) {
    for (const Star& star : stars) console_.line(starLine(star));
    console_.line("-----------------");
    console_.line();
    console_.flush();  // the lines belong to the page now on the screen
}

// The qualifier picks the free function that works out the page; the bare name would find this
// method.
void ChartWindow::pageBack() { turnTo(kelvarix::pageBack(page_)); }

void ChartWindow::pageForward() { turnTo(kelvarix::pageForward(page_, stars_.size())); }

bool ChartWindow::save(const std::string& path) {
    arrange();
    QByteArray png;
    // The image is encoded in memory first, so a failed drawing never reaches the file.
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

void ChartWindow::handle(const std::function<void()>& action) {
    try {
        action();
    } catch (...) {
        // Stored before close(), because closeEvent runs the onClosed_ callback, which may ask for
        // failure().
        failure_ = std::current_exception();
        close();
    }
}

void ChartWindow::keyPressEvent(QKeyEvent* event) {
    event->accept();
    handle([&] { press(chartKeyName(*event)); });
}

void ChartWindow::mousePressEvent(QMouseEvent* event) {
    QCustomPlot::mousePressEvent(event);
    handle([&] { onclick(chartButtonNumber(event->button())); });
}

void ChartWindow::resizeEvent(QResizeEvent* event) {
    QCustomPlot::resizeEvent(event);
    arrange();
    // Queued, so that a burst of resizes does not replot for each one.
    replot(QCustomPlot::rpQueuedReplot);
}

void ChartWindow::closeEvent(QCloseEvent* event) {
    QCustomPlot::closeEvent(event);
    if (onClosed_) {
        // Taken out and cleared before the call, so that closing again, even from within the
        // callback, finds nothing to run.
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
        // At 960 by 720 the box starts as 744 by 471.24. Twelve hours want a ratio of 0.12 * 90 /
        // 12 = 0.9, so the width shrinks to 523.6 and left moves from 120 to 230.2. Eighteen hours
        // want 0.6, so the height shrinks to 446.4 instead.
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
    // Here bottom is measured up from the lower edge, so the top margin is what remains of the
    // height.
    int t = qRound(h - bottom - boxHeight), r = qRound(w - left - boxWidth);
    axisRect()->setMargins(QMargins(l, t, r, b));
    axisRect()->setOuterRect(rect());
    // Reads the plot area just set, so it must follow setOuterRect.
    placeLegend();
}

void ChartWindow::placeLegend() {
    // Upper centre of the legend at the middle of the plot area, 1.2 heights
    // above its bottom, whatever the legend's size.
    QRect box = axisRect()->rect();
    // A window too small for its margins leaves no area to divide by.
    if (box.width() <= 0 || box.height() <= 0) return;
    QSize size = legend->minimumOuterSizeHint();
    double widthRatio = double(size.width()) / box.width();
    // The rectangle is in fractions of the plot area: a legend 300 wide over a box of 600 has
    // ratio 0.5 and starts at 0.25, which centres it.
    axisRect()->insetLayout()->setInsetRect(
        0, QRectF(0.5 - widthRatio / 2, 1 - kTitleHeight, widthRatio, double(size.height()) / box.height()));
}

}  // namespace kelvarix
