/*
 * Exports one function, unmangled, that hands out the chart's two entry points.
 */
#include "chart/chart_module.h"

extern "C" __attribute__((visibility("default"))) const kelvarix::ChartModule* kelvarix_chart_module() {
    static const kelvarix::ChartModule module{&kelvarix::showNightChart, &kelvarix::saveNightChart};
    return &module;
}
