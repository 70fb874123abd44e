#pragma once
// The one Qt application of the run, made on the first chart. Qt is handed a
// list of platforms to try in turn that ends in off-screen drawing, so that
// making the application never fails: where no display can be opened, Qt
// draws off-screen instead of ending the process.

namespace kelvarix {

// Makes the application on the first call. The platforms tried are those the
// user named in QT_QPA_PLATFORM, else an X display, then a Wayland one where
// WAYLAND_DISPLAY names it; off-screen drawing comes last either way.
// Returns true when the chart can be shown on a screen, false when the
// platform chosen draws off-screen only.
// offScreenOnly: draw off-screen whatever displays there are (a chart saved
// from the command line); only the first call chooses.
bool ensureChartApplication(bool offScreenOnly = false);

}  // namespace kelvarix
