#pragma once
// Recolouring of a plot area's furniture, as the dark scheme needs it.
#include <QColor>

class QCPAxisRect;
class QCPItemText;
class QCPLegend;

namespace kelvarix {

// Sets `colour` on the tick marks, the frame's four sides, the tick labels
// and the axis labels of the plot area, on its title when there is one, and
// on the legend's texts when there is a legend, whose frame it removes.
void set_foregroundcolor(QCPAxisRect& area, QCPItemText* title, QCPLegend* legend, const QColor& colour);

}  // namespace kelvarix
