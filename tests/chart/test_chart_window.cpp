/*
 * These tests build a chart window off a fixture night and catalogue, operate it with key presses,
 * clicks and direct calls, and read back the plotted items, the console text and the frame. A
 * window draws and prints its first page while it is constructed, so tests that look at later
 * output first call takeOutput(), which hands over the text so far and empties it. Plottables fall
 * into two groups, the fixed ones of the night and those of the page, and much of the checking
 * rests on counting and indexing them. Expected curves come from the same star nights that the
 * fixture supplies, not from stored numbers.
 */
#include <cmath>
#include <exception>
#include <set>
#include <span>

#include <fmt/format.h>

#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "chart/chart_keys.h"
#include "common/error.h"
#include "tests/chart/chart_test_window.h"

namespace kelvarix {
namespace {

using testing::ChartUnderTest;
using testing::chartStar;
using testing::chartStars;

const QColor kBlue = QColor::fromRgbF(0, 0, 1);
const QColor kRed = QColor::fromRgbF(1, 0, 0);
// The count of 9 holds for a night whose Sun crosses all three twilight thresholds, two lines
// each. A plottable added to the window outside the page items must be added here too, or the
// count checks fail.
const std::size_t kFixedItems = 6 + 1 + 2;  // twilight lines, Moon curve, Moon drawing

// Covers the half-open range [first, last), so last must not exceed the catalogue size. An empty
// range still gives the separator. The type EA is written into the text, so this fits catalogues
// made by chartStars but not stars of other types.
std::string pageLines(const Catalogue& stars, std::size_t first, std::size_t last) {
    std::string text;
    for (std::size_t i = first; i < last; ++i) text += fmt::format("{0} EA info of {0}\n", stars.name(i));
    return text + "-----------------\n\n";
}

// Items of the chart that are not the page's own.
std::set<QCPAbstractPlottable*> fixedItems(ChartWindow& window) {
    // Takes all plottables and removes the page's own. The result holds addresses, so comparing
    // two such sets shows that the same objects survived paging, not merely that equal ones were
    // drawn again.
    std::set<QCPAbstractPlottable*> items;
    for (int i = 0; i < window.plottableCount(); ++i) items.insert(window.plottable(i));
    for (QCPAbstractPlottable* item : window.pageItems()) items.erase(item);
    return items;
}

// The graph's points as (time axis, altitude) pairs.
std::vector<std::pair<double, double>> points(const QCPGraph& graph) {
    // QCustomPlot keeps graph data sorted by key, so the points come out in time order whatever
    // order they were added in.
    std::vector<std::pair<double, double>> out;
    for (auto it = graph.data()->constBegin(); it != graph.data()->constEnd(); ++it)
        out.emplace_back(it->key, it->value);
    return out;
}

// Builds the expected side of a comparison from Julian dates. Both spans must have the same
// length, because the loop runs over jd and indexes alt with it. The fixed 2459002.5 ties this
// helper to the fixture's night; a Julian date ending in .5 is a midnight.
std::vector<std::pair<double, double>> points(std::span<const double> jd, std::span<const double> alt) {
    std::vector<std::pair<double, double>> out;
    for (std::size_t k = 0; k < jd.size(); ++k) out.emplace_back(chartHour(jd[k], 2459002.5), alt[k]);
    return out;
}

// Seven stars are one more than a page holds, so the test also shows that the seventh stays out of
// the first page's items and console lines.
TEST(ChartPage, FirstPageDrawsWhatTheNightGivesForSixStars) {
    ChartUnderTest chart(chartStars(testing::chartNight().night, 7));
    ChartWindow& w = *chart.window;
    EXPECT_EQ(w.windowTitle(), "KELVARA");
    EXPECT_EQ(w.page(), (Page{0, 6}));
    EXPECT_EQ(chart.takeOutput(), pageLines(chart.stars, 0, 6));

    // Per star: its curve, then per minimum the track and the marker.
    ASSERT_EQ(w.pageItems().size(), 6u * 5u);
    EXPECT_EQ(static_cast<std::size_t>(w.plottableCount()), kFixedItems + 30);
    // Colours go by a star's position on the page, not in the catalogue. The last one is black in
    // the light scheme and white in the dark one.
    const QColor page[] = {QColor::fromRgbF(0, 0, 1),       QColor::fromRgbF(0, 0.5, 0),
                           QColor::fromRgbF(1, 0, 0),       QColor::fromRgbF(0, 0.75, 0.75),
                           QColor::fromRgbF(0.75, 0, 0.75), QColor::fromRgbF(0, 0, 0)};
    for (std::size_t s = 0; s < 6; ++s) {
        SCOPED_TRACE(s);
        const StarNight night = chart.nightOf(s);
        ASSERT_EQ(night.minima.size(), 2u);
        // Five items per star make the index: star 2 has its curve at 10, the primary's track and
        // marker at 11 and 12, and the secondary's at 13 and 14. This stride works only while each
        // star has exactly two minima, which is asserted just before.
        auto* curve = qobject_cast<QCPGraph*>(w.pageItems()[s * 5]);
        ASSERT_TRUE(curve);
        EXPECT_EQ(curve->pen().color(), page[s]);
        EXPECT_EQ(curve->name().toStdString(), chart.stars[s].name);
        // Exact comparison of doubles works here because the expected times go through the same
        // chartHour conversion as the drawn ones; a differently rounded formula on either side
        // would break it.
        EXPECT_EQ(points(*curve), points(chart.data.night.jd, night.alt));
        for (std::size_t j = 0; j < 2; ++j) {
            const Minimum& minimum = night.minima[j];
            auto* track = qobject_cast<QCPGraph*>(w.pageItems()[s * 5 + 1 + 2 * j]);
            auto* marker = qobject_cast<QCPGraph*>(w.pageItems()[s * 5 + 2 + 2 * j]);
            ASSERT_TRUE(track && marker);
            EXPECT_EQ(track->pen().color(), page[s]);
            EXPECT_EQ(track->pen().widthF(), 3);
            EXPECT_GT(track->dataCount(), 0);
            EXPECT_EQ(points(*track), points(night.eclipses[j].jd, night.eclipses[j].alt));
            EXPECT_EQ(marker->lineStyle(), QCPGraph::lsNone);
            EXPECT_EQ(marker->scatterStyle().shape(), QCPScatterStyle::ssCircle);
            EXPECT_EQ(marker->scatterStyle().pen().color(), page[s]);
            EXPECT_EQ(points(*marker), (std::vector{std::pair{chartHour(minimum.jd, 2459002.5), minimum.alt}}));
            // A primary minimum is a full circle, a secondary one an empty one.
            EXPECT_EQ(minimum.kind, j == 0 ? MinimumKind::primary : MinimumKind::secondary);
            // The empty circle is not transparent: its brush has the background colour, so it
            // covers the curve and track beneath it.
            EXPECT_EQ(marker->scatterStyle().brush().color(), j == 0 ? page[s] : QColor(Qt::white));
        }
    }
    EXPECT_EQ(w.titleText(), "Stars type: EA");
}

TEST(ChartPage, StarWithoutMinimaOrTracksKeepsItsEntries) {
    auto night = testing::chartNight().night;
    OwnedStar bare = chartStar(night, "Bare", "EA", 30);
    // With a period of 10 days and a primary minimum 2.5 days after midnight, the secondary ones
    // half a period away fall at -2.5 and +7.5 days, so none reaches the night.
    bare.p = 10;  // minima only 2.5 days from midnight
    bare.t0 = night.jd_night + 2.5;
    OwnedStar untracked = chartStar(night, "Untracked", "EW", 40);
    untracked.dur = 0;  // unknown: minima without eclipse tracks
    ChartUnderTest chart({bare, untracked});
    ChartWindow& w = *chart.window;
    // Bare: only its curve; Untracked: curve, and per minimum an empty track and a marker.
    ASSERT_EQ(w.pageItems().size(), 1u + 5u);
    // Index 0 is Bare's curve and 1 is Untracked's, so 2 and 3 are the track and marker of
    // Untracked's first minimum. The track graph is added even without points, which keeps the
    // item order the same for stars with an unknown duration.
    EXPECT_EQ(qobject_cast<QCPGraph*>(w.pageItems()[2])->dataCount(), 0);
    EXPECT_EQ(qobject_cast<QCPGraph*>(w.pageItems()[3])->dataCount(), 1);
    // Differing types are joined with " + ", while a type shared by several stars is named once,
    // as on a page full of EA stars.
    EXPECT_EQ(w.titleText(), "Stars type: EA + EW");
}

// A page's star nights are computed when the chart turns to it, and only
// then: a star that cannot be computed on the second page leaves the first
// page drawn, and stops the chart only when it is turned to.
TEST(ChartPage, APageIsComputedWhenTheChartTurnsToIt) {
    // Index 6 is the lone star of the second page, so spoiling it leaves the first page
    // computable.
    auto stars = chartStars(testing::chartNight().night, 7);
    stars[6].dur = 5000;  // an eclipse of 5000 periods is a catalogue error
    ChartUnderTest chart(stars);
    ChartWindow& w = *chart.window;
    chart.takeOutput();
    // This is a copy of the item list, taken to compare with the window's list after the failure.
    // Equal pointers mean the old graphs were never replaced, so the new page has to be computed
    // before the old one is removed.
    const auto shown = w.pageItems();

    EXPECT_THROW(w.press("right"), Error);
    EXPECT_EQ(w.page(), (Page{0, 6}));
    EXPECT_EQ(w.pageItems(), shown);
    // The failed turn prints nothing either, so no console line may go out before the whole page
    // is computed.
    EXPECT_EQ(chart.takeOutput(), "");

    // Through the window's events the failure closes the window, which keeps
    // it for the caller.
    int closed = 0;
    w.setOnClosed([&] { ++closed; });
    w.show();
    EXPECT_FALSE(w.failure());
    // Unlike press(), which lets the Error through to its caller, the mouse event must not throw:
    // the exception is kept in failure() and rethrown below to check its type.
    QTest::mouseClick(&w, Qt::RightButton, {}, {400, 300});
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(w.isVisible());
    ASSERT_TRUE(w.failure());
    EXPECT_THROW(std::rethrow_exception(w.failure()), Error);
    EXPECT_EQ(w.page(), (Page{0, 6}));

    stars[0].dur = 5000;  // now on the first page: no chart at all
    // The first page is computed during construction, so the Error comes from the constructor. The
    // braces matter: ChartUnderTest(stars) as a statement would declare a new variable named stars
    // instead of building a chart from the catalogue.
    EXPECT_THROW(ChartUnderTest{stars}, Error);
}

TEST(ChartPage, PagingReplacesOnlyThePagesItems) {
    ChartUnderTest chart(chartStars(testing::chartNight().night, 7));
    ChartWindow& w = *chart.window;
    chart.takeOutput();
    auto fixed = fixedItems(w);
    ASSERT_EQ(fixed.size(), kFixedItems);

    QTest::keyClick(&w, Qt::Key_Right);
    EXPECT_EQ(w.page(), (Page{6, 12}));
    // The page is {6, 12} although the catalogue ends at 7; the range is cut to the stars that
    // exist, so one line is printed.
    EXPECT_EQ(chart.takeOutput(), pageLines(chart.stars, 6, 7));
    ASSERT_EQ(w.pageItems().size(), 5u);
    EXPECT_EQ(qobject_cast<QCPGraph*>(w.pageItems()[0])->pen().color(), kBlue);  // first of its page
    EXPECT_EQ(fixedItems(w), fixed);
    EXPECT_EQ(static_cast<std::size_t>(w.plottableCount()), kFixedItems + 5);
    // One star gives five items but a single legend entry: its tracks and markers must stay out of
    // the legend.
    EXPECT_EQ(w.legend->itemCount(), 1);

    // Forward on the last page and back on the first draw and print the same page again.
    QTest::keyClick(&w, Qt::Key_Right);
    EXPECT_EQ(w.page(), (Page{6, 12}));
    EXPECT_EQ(chart.takeOutput(), pageLines(chart.stars, 6, 7));
    QTest::keyClick(&w, Qt::Key_Left);
    QTest::keyClick(&w, Qt::Key_Left);
    EXPECT_EQ(w.page(), (Page{0, 6}));
    EXPECT_EQ(chart.takeOutput(), pageLines(chart.stars, 0, 6) + pageLines(chart.stars, 0, 6));
    EXPECT_EQ(fixedItems(w), fixed);
    EXPECT_EQ(static_cast<std::size_t>(w.plottableCount()), kFixedItems + 30);
    EXPECT_EQ(w.legend->itemCount(), 6);
}

TEST(ChartPage, StartAndStopFollowTheCatalogueSize) {
    struct Case {
        int stars;
        std::vector<Page> forward;  // pages after each step forward
    };
    // A step forward is taken only if a star exists at the next page's start. With 12 stars the
    // page after {6, 12} would start at 12, past the last index 11, so the second step stays; with
    // 13 stars it reaches {12, 18}.
    for (const Case& c : {Case{6, {{0, 6}, {0, 6}}}, Case{12, {{6, 12}, {6, 12}}},
                          Case{13, {{6, 12}, {12, 18}, {12, 18}}}}) {
        SCOPED_TRACE(c.stars);
        ChartUnderTest chart(chartStars(testing::chartNight().night, c.stars));
        chart.takeOutput();
        for (Page expected : c.forward) {
            chart.window->press("right");
            EXPECT_EQ(chart.window->page(), expected);
            // pageRange cuts the nominal page to the catalogue: {12, 18} with 13 stars becomes 12
            // to 13.
            auto [first, last] = pageRange(expected, chart.stars.size());
            EXPECT_EQ(chart.takeOutput(), pageLines(chart.stars, first, last));
        }
    }
}

TEST(ChartControls, KeysAndButtonsPageSaveCloseOrDoNothing) {
    struct Case {
        const char* what;
        std::function<void(ChartWindow&)> act;
        Page after;  // starting from the middle page of 13 stars
    };
    // The middle page leaves room in both directions, so a move either way shows up as a changed
    // page. At the end of the catalogue a step forward would look the same as an ignored key.
    const Case cases[] = {
        {"-", [](ChartWindow& w) { QTest::keyClick(&w, '-'); }, {0, 6}},
        {"left", [](ChartWindow& w) { QTest::keyClick(&w, Qt::Key_Left); }, {0, 6}},
        {"a", [](ChartWindow& w) { QTest::keyClick(&w, Qt::Key_A); }, {0, 6}},
        {"+", [](ChartWindow& w) { QTest::keyClick(&w, '+'); }, {12, 18}},
        {"right", [](ChartWindow& w) { QTest::keyClick(&w, Qt::Key_Right); }, {12, 18}},
        {"d", [](ChartWindow& w) { QTest::keyClick(&w, Qt::Key_D); }, {12, 18}},
        {"button 1", [](ChartWindow& w) { QTest::mouseClick(&w, Qt::LeftButton, {}, {5, 5}); }, {0, 6}},
        {"button 3", [](ChartWindow& w) { QTest::mouseClick(&w, Qt::RightButton, {}, {400, 300}); }, {12, 18}},
        {"button 2", [](ChartWindow& w) { QTest::mouseClick(&w, Qt::MiddleButton, {}, {400, 300}); }, {6, 12}},
        {"A", [](ChartWindow& w) { QTest::keyClick(&w, Qt::Key_A, Qt::ShiftModifier); }, {6, 12}},
        {"ctrl+d", [](ChartWindow& w) { QTest::keyClick(&w, Qt::Key_D, Qt::ControlModifier); }, {6, 12}},
        {"x", [](ChartWindow& w) { QTest::keyClick(&w, Qt::Key_X); }, {6, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChartUnderTest chart(chartStars(testing::chartNight().night, 13));
        chart.window->press("d");
        chart.takeOutput();
        c.act(*chart.window);
        EXPECT_EQ(chart.window->page(), c.after);
        // An unchanged page number alone would not prove that the input was ignored, since a
        // redraw of the same page keeps the number too. A redraw prints its star lines, so empty
        // output settles it.
        if (c.after == Page{6, 12}) {
            EXPECT_EQ(chart.takeOutput(), "");  // nothing redrawn or printed
        }
    }
}

TEST(ChartControls, QAndCtrlWCloseTheWindowLikeItsCloseButton) {
    for (auto key : {std::pair{Qt::Key_Q, Qt::KeyboardModifiers{}}, std::pair{Qt::Key_W, Qt::KeyboardModifiers{Qt::ControlModifier}}}) {
        ChartUnderTest chart(chartStars(testing::chartNight().night, 2));
        int closed = 0;
        chart.window->setOnClosed([&] { ++closed; });
        // The window is shown first so that its being invisible afterwards proves that the key
        // closed it. The callback must run exactly once per closing.
        chart.window->show();
        QTest::keyClick(chart.window.get(), key.first, key.second);
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(chart.window->isVisible());
    }
}

TEST(ChartControls, KeyNames) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        std::string name;
    };
    // With Ctrl held the event's text is a control character, such as 0x13 for Ctrl+S, so the name
    // cannot be taken from the text there. Without Ctrl the text decides, which keeps "A" apart
    // from "a" and makes the keypad's minus equal to the ordinary one. A modifier pressed alone
    // gives an empty name.
    const Case cases[] = {
        {Qt::Key_S, Qt::ControlModifier, "\x13", "ctrl+s"}, {Qt::Key_S, Qt::NoModifier, "s", "s"},
        {Qt::Key_A, Qt::ShiftModifier, "A", "A"},           {Qt::Key_Plus, Qt::ShiftModifier, "+", "+"},
        {Qt::Key_Minus, Qt::KeypadModifier, "-", "-"},       {Qt::Key_Left, Qt::NoModifier, "", "left"},
        {Qt::Key_Right, Qt::NoModifier, "", "right"},        {Qt::Key_W, Qt::ControlModifier, "\x17", "ctrl+w"},
        {Qt::Key_Control, Qt::ControlModifier, "", ""},
    };
    for (const Case& c : cases) {
        QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.text);
        EXPECT_EQ(chartKeyName(event), c.name);
    }
}

TEST(ChartFrame, AxesTicksLabelsAndPlacement) {
    ChartUnderTest chart(chartStars(testing::chartNight().night, 6));
    ChartWindow& w = *chart.window;
    EXPECT_NEAR(w.xAxis->range().lower, 16.6667, 1e-4);
    EXPECT_NEAR(w.xAxis->range().upper, 28.5, 1e-4);
    EXPECT_EQ(w.yAxis->range(), QCPRange(0, 90));
    EXPECT_EQ(w.xAxis->label(), "UT (1.6.2020 - 2.6.2020)");
    EXPECT_EQ(w.yAxis->label(), "Altitude (deg)");
    auto ticker = w.xAxis->ticker().dynamicCast<QCPAxisTickerText>();
    ASSERT_TRUE(ticker);
    // The whole hours from 17 to 28 lie within the axis range, which makes 12 ticks. The axis
    // counts on past midnight while the labels wrap at 24, so 24 reads "0" and 28 reads "4".
    ASSERT_EQ(ticker->ticks().size(), 12);
    EXPECT_EQ(ticker->ticks().value(24), "0");
    EXPECT_EQ(ticker->ticks().value(23), "23");
    EXPECT_EQ(ticker->ticks().value(28), "4");

    // One degree of altitude is drawn 0.12 times as long as one hour.
    QRect box = w.axisRect()->rect();
    // At 0.12, the 90 degrees are as long as 10.8 hours, against about 11.83 hours across, so the
    // plot box is about 0.913 times as high as it is wide. The tolerance allows for the box being
    // rounded to whole pixels.
    double hourPixels = box.width() / w.xAxis->range().size();
    double degreePixels = box.height() / 90.0;
    EXPECT_NEAR(degreePixels / hourPixels, 0.12, 0.002);
    // The legend hangs from 1.2 plot heights above the bottom, centred, in
    // three columns, without a frame; the title stands on that same height.
    w.replot();
    // The legend's rectangle is set by the layout pass, so it must be read after the replot.
    QRect legendBox = w.legend->outerRect();
    // Pixel y grows downwards, so the anchor lies above the box's top edge by 0.2 of its height:
    // for a box 500 pixels high, 600 above the bottom and 100 above the top.
    double anchor = box.bottom() - 1.2 * box.height();
    EXPECT_NEAR(legendBox.top(), anchor, 2);
    EXPECT_NEAR(legendBox.center().x(), box.center().x(), 2);
    EXPECT_LT(legendBox.bottom(), box.top());
    EXPECT_EQ(w.legend->columnCount(), 3);
    EXPECT_EQ(w.legend->itemCount(), 6);
    EXPECT_EQ(w.legend->borderPen().style(), Qt::NoPen);
    EXPECT_NEAR(w.title()->position->pixelPosition().y(), anchor, 2);
    EXPECT_GT(legendBox.top(), 0);

    // The aspect holds after a resize.
    w.resize(700, 900);
    // Qt holds back the resize event of a widget that is not shown, so the layout is redone by an
    // explicit call. The box is a copy and has to be read again afterwards.
    w.arrange();
    box = w.axisRect()->rect();
    EXPECT_NEAR((box.height() / 90.0) / (box.width() / w.xAxis->range().size()), 0.12, 0.002);
}

TEST(ChartFrame, TwilightThresholdsAreDecidedEachOnItsOwn) {
    struct Case {
        double lowest;  // the Sun's altitudes are cut off below it; nan: no altitudes at all
        std::vector<QColor> colours;
    };
    const QColor magenta = QColor::fromRgbF(0.75, 0, 0.75), green = QColor::fromRgbF(0, 0.5, 0);
    // Each threshold the Sun passes gives two lines of one colour. Cut off at -11 the Sun still
    // reaches the magenta threshold but neither of the others, and at -5 it reaches none. Missing
    // altitudes must give no lines rather than fail.
    for (const Case& c : {Case{-20, {magenta, magenta, green, green, kBlue, kBlue}}, Case{-11, {magenta, magenta}},
                          Case{-5, {}}, Case{std::nan(""), {}}}) {
        SCOPED_TRACE(c.lowest);
        auto data = testing::chartNight();
        if (std::isnan(c.lowest)) data.sun.alt.clear();
        for (double& alt : data.sun.alt) alt = std::max(alt, c.lowest);
        std::istringstream in;
        std::ostringstream out;
        Console console(in, out);
        // Qt needs an application object before the first widget is created, so this call must
        // come before the window.
        ensureChartApplication();
        ChartWindow w(console, {}, data.night, data.sun, data.moon, chartScheme(false), data.nightsOf);
        std::vector<QColor> dashed;
        // Dashed pens pick out the twilight lines among the fixed items. They are collected in the
        // order they were added, so the comparison checks that order as well.
        for (int i = 0; i < w.plottableCount(); ++i)
            if (w.plottable(i)->pen().style() == Qt::DashLine) dashed.push_back(w.plottable(i)->pen().color());
        EXPECT_EQ(dashed, c.colours);
    }
}

TEST(ChartFrame, EmptyCatalogueStillShowsTheNight) {
    ChartUnderTest chart({});
    ChartWindow& w = *chart.window;
    EXPECT_TRUE(w.pageItems().empty());
    EXPECT_EQ(static_cast<std::size_t>(w.plottableCount()), kFixedItems);
    EXPECT_EQ(w.titleText(), "Stars type: ");
    EXPECT_FALSE(w.legend->visible());
    // The page without stars still prints its separator, and the page stays {0, 6} because page
    // numbers are nominal and not cut to the catalogue.
    EXPECT_EQ(chart.takeOutput(), "-----------------\n\n");
    w.press("right");
    w.press("left");
    EXPECT_EQ(w.page(), (Page{0, 6}));
    EXPECT_EQ(static_cast<std::size_t>(w.plottableCount()), kFixedItems);
}

TEST(ChartScheme, DarkSchemePaintsTheFurnitureRed) {
    ChartUnderTest chart(chartStars(testing::chartNight().night, 6), true);
    ChartWindow& w = *chart.window;
    EXPECT_EQ(w.axisRect()->backgroundBrush().color(), QColor(Qt::black));
    for (QCPAxis* axis : w.axisRect()->axes()) {
        EXPECT_EQ(axis->basePen().color(), kRed);
        EXPECT_EQ(axis->tickPen().color(), kRed);
        EXPECT_EQ(axis->tickLabelColor(), kRed);
        EXPECT_EQ(axis->labelColor(), kRed);
    }
    EXPECT_EQ(w.xAxis->grid()->pen().color(), kRed);
    EXPECT_EQ(w.title()->color(), kRed);
    for (int i = 0; i < w.legend->itemCount(); ++i) EXPECT_EQ(w.legend->item(i)->textColor(), kRed);
    // Item 25 is the sixth star's curve (5 * 5), drawn white because black would vanish on this
    // background. Item 4 is the first star's secondary marker (0 + 2 + 2 * 1), filled with the
    // dark background.
    EXPECT_EQ(qobject_cast<QCPGraph*>(w.pageItems()[25])->pen().color(), QColor(Qt::white));
    EXPECT_EQ(qobject_cast<QCPGraph*>(w.pageItems()[4])->scatterStyle().brush().color(), QColor(Qt::black));
    // A later page brings its own legend, red as well.
    w.press("right");
    // Six stars fit on one page, so the step forward draws {0, 6} again; its legend entries must
    // get the scheme's text colour on each drawing, not just at construction.
    for (int i = 0; i < w.legend->itemCount(); ++i) EXPECT_EQ(w.legend->item(i)->textColor(), kRed);
}

}  // namespace
}  // namespace kelvarix
