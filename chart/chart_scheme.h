#pragma once
// The two colour schemes of the chart, chosen once per chart. The colours are
// those of the usual one-letter plotting codes: b (0,0,1), g (0,0.5,0),
// r (1,0,0), c (0,0.75,0.75), m (0.75,0,0.75), k black, w white.
#include <array>

#include <QColor>
#include <QPen>

namespace kelvarix {

struct ChartScheme {
    bool dark;
    QColor figureBackground;  // the window and the plot area
    QColor furniture;         // frame, ticks, tick labels, axis labels, title
    QColor legendText;
    QPen grid;
    QColor background;        // unlit Moon, inside of the hollow markers
    std::array<QColor, 6> page;  // star colours by position on the page
    QColor twilight6, twilight12, twilight18;
    QColor moon;
};

// The light scheme (dark false) or the dark one.
const ChartScheme& chartScheme(bool dark);

}  // namespace kelvarix
