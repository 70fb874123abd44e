#include <filesystem>

#include <QImage>
#include <gtest/gtest.h>

#include "chart/night_chart.h"
#include "tests/chart/chart_test_window.h"
#include "tests/support/run_program.h"

namespace kelvarix {
namespace {

using testing::ChartUnderTest;
using testing::chartStar;
using testing::chartStars;

// Runs each test in a fresh working directory, where "kelvarix.png" goes.
class ChartImage : public ::testing::Test {
protected:
    ChartImage() : previous_(std::filesystem::current_path()) { std::filesystem::current_path(dir_.path()); }
    ~ChartImage() override { std::filesystem::current_path(previous_); }

    QImage saved() const { return QImage(QString::fromStdString(dir_.file("kelvarix.png"))); }

    testing::TempDir dir_;
    std::filesystem::path previous_;
};

QPoint pixelOf(const ChartWindow& w, double x, double y) {
    return {qRound(w.xAxis->coordToPixel(x)), qRound(w.yAxis->coordToPixel(y))};
}

int distance(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// True when a pixel within `radius` of p has about the colour c (a thin
// anti-aliased line is not exactly on one pixel).
bool colourNear(const QImage& image, QPoint p, QColor c, int radius = 2) {
    for (int dx = -radius; dx <= radius; ++dx)
        for (int dy = -radius; dy <= radius; ++dy)
            if (image.valid(p.x() + dx, p.y() + dy) && distance(image.pixelColor(p.x() + dx, p.y() + dy), c) < 40)
                return true;
    return false;
}

// The point of star s's curve at grid point k.
QPoint starPixel(const ChartUnderTest& chart, std::size_t s, std::size_t k) {
    return pixelOf(*chart.window, chartHour(chart.data.night.jd[k], chart.data.night.jd_night0),
                   chart.nightOf(s).alt[k]);
}

// The centre of star s's marker of its first minimum of the kind.
QPoint minimumPixel(const ChartUnderTest& chart, std::size_t s, MinimumKind kind) {
    for (const Minimum& minimum : chart.nightOf(s).minima)
        if (minimum.kind == kind)
            return pixelOf(*chart.window, chartHour(minimum.jd, chart.data.night.jd_night0), minimum.alt);
    ADD_FAILURE() << "no such minimum";
    return {};
}

TEST_F(ChartImage, SavedImageShowsTheMoonPhaseAndTheStarColoursInBothSchemes) {
    const QColor yellow(255, 255, 0), blue(0, 0, 255);
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const QColor background = dark ? Qt::black : Qt::white;
        ChartUnderTest chart(chartStars(testing::chartNight().night, 6), dark, 0.25);
        ChartWindow& w = *chart.window;
        w.press("s");
        QImage image = saved();
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), w.size());

        // First quarter: the right half of the disc lit, the left half not.
        double centre = 28.5 - 1;
        EXPECT_EQ(image.pixelColor(pixelOf(w, centre + 0.12 * 2.5, 80)), yellow);
        EXPECT_EQ(image.pixelColor(pixelOf(w, centre + 0.12 * 2.5, 83)), yellow);
        EXPECT_EQ(image.pixelColor(pixelOf(w, centre - 0.12 * 2.5, 80)), background);
        EXPECT_EQ(image.pixelColor(pixelOf(w, centre - 0.12 * 2.5, 77)), background);
        EXPECT_EQ(image.pixelColor(QPoint(3, 3)), background);

        EXPECT_TRUE(colourNear(image, starPixel(chart, 0, 10), blue));
        EXPECT_TRUE(colourNear(image, starPixel(chart, 5, 10), dark ? Qt::white : Qt::black));
        // A primary marker is filled, a secondary one shows the background inside.
        EXPECT_TRUE(colourNear(image, minimumPixel(chart, 0, MinimumKind::primary), blue, 0));
        EXPECT_TRUE(colourNear(image, minimumPixel(chart, 0, MinimumKind::secondary), background, 0));
    }
}

TEST_F(ChartImage, FullAndNewMoon) {
    const QColor yellow(255, 255, 0);
    for (double faza : {0.0, 0.5, 0.5000001, 0.75}) {
        SCOPED_TRACE(faza);
        ChartUnderTest chart(chartStars(testing::chartNight().night, 1), false, faza);
        chart.window->press("ctrl+s");
        QImage image = saved();
        QColor left = image.pixelColor(pixelOf(*chart.window, 27.5 - 0.12 * 3, 80));
        QColor right = image.pixelColor(pixelOf(*chart.window, 27.5 + 0.12 * 3, 80));
        EXPECT_EQ(left == yellow, faza >= 0.5);
        EXPECT_EQ(right == yellow, faza >= 0.5 && faza < 0.75);
    }
}

TEST_F(ChartImage, SavingAgainOverwritesWithThePageNowShown) {
    const QColor green = QColor::fromRgbF(0, 0.5, 0);
    ChartUnderTest chart(chartStars(testing::chartNight().night, 7));
    QPoint secondStar = starPixel(chart, 1, 10);
    chart.window->press("s");
    EXPECT_TRUE(colourNear(saved(), secondStar, green));
    chart.window->press("right");
    chart.takeOutput();
    chart.window->press("s");
    EXPECT_FALSE(colourNear(saved(), secondStar, green));
    EXPECT_EQ(chart.takeOutput(), "");  // saving prints nothing
    EXPECT_EQ(chart.window->page(), (Page{6, 12}));
}

TEST_F(ChartImage, UnwritableImageIsReportedOnOneLine) {
    std::filesystem::create_directory(dir_.file("kelvarix.png"));  // a directory in the way
    ChartUnderTest chart(chartStars(testing::chartNight().night, 1));
    chart.takeOutput();
    EXPECT_FALSE(chart.window->save("kelvarix.png"));
    std::string output = chart.takeOutput();
    EXPECT_NE(output.find("kelvarix.png"), std::string::npos);
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1);
}

// Qt lays out a legend entry's or the title's whole text before drawing it:
// a catalogue with a 10 MB name or heading once took most of a minute and
// hundreds of megabytes per page. The chart shows them shortened, so the
// page is drawn and saved at once, while the console line stays whole.
TEST_F(ChartImage, HugeNameAndHeadingAreShownShortened) {
    auto night = testing::chartNight().night;
    const std::string name(10 << 20, 'N'), heading(10 << 20, 'T');
    ChartUnderTest chart({chartStar(night, name, heading, 30), chartStar(night, "Algol", "EA", 40)});
    ChartWindow& w = *chart.window;

    // Sizes first: a failing comparison would print all ten megabytes.
    const QString ellipsis(QChar(0x2026));
    QString title = w.titleText();
    ASSERT_EQ(title.size(), static_cast<qsizetype>(kTitleChars));
    EXPECT_EQ(title, "Stars type: " + QString(kTitleChars - 13, 'T') + ellipsis);
    QString legendName = qobject_cast<QCPGraph*>(w.pageItems()[0])->name();
    ASSERT_EQ(legendName.size(), static_cast<qsizetype>(kLegendNameChars));
    EXPECT_EQ(legendName, QString(kLegendNameChars - 1, 'N') + ellipsis);
    EXPECT_EQ(qobject_cast<QCPGraph*>(w.pageItems()[5])->name(), "Algol");

    w.press("s");
    EXPECT_FALSE(saved().isNull());
    std::string output = chart.takeOutput();
    EXPECT_EQ(output.find('\n'), name.size() + 1 + heading.size() + 1 + ("info of " + name).size());
}

// Without a screen (this test's platform is off-screen) the chart is saved
// instead of shown, and the call returns.
TEST_F(ChartImage, WithoutADisplayTheFirstPageIsSavedAndTheCallReturns) {
    auto data = testing::chartNight();
    auto stars = chartStars(data.night, 7);
    std::istringstream in;
    std::ostringstream out;
    Console console(in, out);
    const Catalogue catalogue = catalogueOf(stars);
    showNightChart(console, catalogue, data.night, data.sun, data.moon, false, data.nightsOf);

    std::string expected =
        "left-click / \"-\" / left-key / \"a\" -> back\n"
        "right-click / \"+\" / right-key / \"d\" -> forward\n"
        "\n"
        "full circle = primary minimum\n"
        "empty circle = secondary minimum\n"
        "------------------\n"
        "\n"
        "No display can be opened: the chart is drawn off-screen.\n";
    for (int i = 0; i < 6; ++i) expected += stars[i].name + " EA info of " + stars[i].name + "\n";
    expected += "-----------------\n\n";
    expected += "Chart saved to file \"" + (std::filesystem::current_path() / "kelvarix.png").string() + "\"\n\n";
    EXPECT_EQ(out.str(), expected);
    EXPECT_FALSE(saved().isNull());
}

}  // namespace
}  // namespace kelvarix
