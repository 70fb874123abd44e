#pragma once
// Finding and loading the chart module (chart/chart_module.h).
#include "chart/chart_module.h"

namespace kelvarix {

// The chart module, loaded at the first call: from beside the program, or
// else from where the build put it. Throws Error saying where it looked and
// why it failed.
const ChartModule& chartModule();

}  // namespace kelvarix
