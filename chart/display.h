#pragma once
// The one Qt application of the run, made on the first chart. Whether a
// display can be opened is found out before Qt starts, because Qt ends the
// process when its platform cannot connect; without a display Qt draws
// off-screen.

namespace kelvarix {

// True when the chart can be shown on a screen; false when the application
// draws off-screen only (no display could be opened, or the platform chosen
// by QT_QPA_PLATFORM has no screen).
bool ensureChartApplication();

}  // namespace kelvarix
