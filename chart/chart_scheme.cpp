#include "chart/chart_scheme.h"

namespace kelvarix {
namespace {

QColor code(char letter) {
    switch (letter) {
    case 'b': return QColor::fromRgbF(0, 0, 1);
    case 'g': return QColor::fromRgbF(0, 0.5, 0);
    case 'r': return QColor::fromRgbF(1, 0, 0);
    case 'c': return QColor::fromRgbF(0, 0.75, 0.75);
    case 'm': return QColor::fromRgbF(0.75, 0, 0.75);
    case 'k': return QColor::fromRgbF(0, 0, 0);
    default: return QColor::fromRgbF(1, 1, 1);  // 'w'
    }
}

ChartScheme makeScheme(bool dark) {
    // The dark scheme paints every piece of furniture red and dots the grid
    // in red; the light one keeps black text and a grey dotted grid.
    QPen grid(dark ? code('r') : QColor(200, 200, 200), 0, Qt::DotLine);
    return ChartScheme{
        .dark = dark,
        .figureBackground = dark ? code('k') : code('w'),
        .furniture = dark ? code('r') : code('k'),
        .legendText = dark ? code('r') : code('k'),
        .grid = grid,
        .background = dark ? code('k') : code('w'),
        .page = {code('b'), code('g'), code('r'), code('c'), code('m'), dark ? code('w') : code('k')},
        .twilight6 = code('m'),
        .twilight12 = code('g'),
        .twilight18 = code('b'),
        .moon = QColor::fromRgbF(1, 1, 0),
    };
}

}  // namespace

const ChartScheme& chartScheme(bool dark) {
    static const ChartScheme light = makeScheme(false);
    static const ChartScheme darkScheme = makeScheme(true);
    return dark ? darkScheme : light;
}

}  // namespace kelvarix
