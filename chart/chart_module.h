#pragma once
// The chart as the program reaches it: the chart and Qt live in a module of
// their own, loaded at the chart's first use, since linking Qt into the
// program costs every start, chart or not, some 40 ms of loading libraries.
#include "chart/night_chart.h"

namespace kelvarix {

struct ChartModule {
    decltype(&showNightChart) show;
    decltype(&saveNightChart) save;
};

// The name under which the module gives its ChartModule, a function taking
// nothing and returning `const ChartModule*`.
inline constexpr const char* kChartModuleEntry = "kelvarix_chart_module";

}  // namespace kelvarix
