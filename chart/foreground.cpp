#include "chart/foreground.h"

#include <qcustomplot.h>

namespace kelvarix {

void set_foregroundcolor(QCPAxisRect& area, QCPItemText* title, QCPLegend* legend, const QColor& colour) {
    // The two axes that carry ticks and labels, then the two that only close
    // the frame on the top and the right.
    for (QCPAxis* axis : area.axes()) {
        QPen tick = axis->tickPen();
        tick.setColor(colour);
        axis->setTickPen(tick);
        QPen subTick = axis->subTickPen();
        subTick.setColor(colour);
        axis->setSubTickPen(subTick);
        QPen base = axis->basePen();
        base.setColor(colour);
        axis->setBasePen(base);
        axis->setTickLabelColor(colour);
        axis->setLabelColor(colour);
    }
    if (title) title->setColor(colour);
    if (legend) {
        legend->setBorderPen(Qt::NoPen);
        legend->setTextColor(colour);
        for (int i = 0; i < legend->itemCount(); ++i) legend->item(i)->setTextColor(colour);
    }
}

}  // namespace kelvarix
