#include "chart/display.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <QApplication>

namespace kelvarix {
namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Qt tries the platforms of a ";"-separated list in order and keeps the
// first that starts; one that cannot connect to its display gives way to the
// next instead of ending the process. "offscreen" always starts.
std::string platformList() {
    std::string chosen = environment("QT_QPA_PLATFORM");
    if (!chosen.empty()) return chosen + ";offscreen";
    // Without WAYLAND_DISPLAY there is no compositor to find, and an
    // installed Wayland plugin would only complain about that on stderr.
    return environment("WAYLAND_DISPLAY").empty() ? "xcb;offscreen" : "xcb;wayland;offscreen";
}

// True while the application is being made: a platform that cannot connect
// reports it as an error, although the next one on the list then starts.
bool choosingPlatform = false;

// Qt's own notes (a missing runtime directory, a font fallback, a platform
// passed over) are no concern of the user at the console; its errors still
// go to stderr.
void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg) return;
    if (type == QtCriticalMsg && choosingPlatform) return;
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

bool drawsOffScreen() {
    QString platform = QGuiApplication::platformName();
    return platform == "offscreen" || platform == "minimal";
}

}  // namespace

bool ensureChartApplication(bool offScreenOnly) {
    if (!QApplication::instance()) {
        qInstallMessageHandler(quietQtMessages);
        // Made once and kept to the end of the run: a second chart uses it
        // again, and Qt cannot start a second application in one process.
        // "-platform" takes the list without touching the environment.
        static std::string platforms = offScreenOnly ? std::string("offscreen") : platformList();
        static int argc = 3;
        static char name[] = "kelvarix";
        static char option[] = "-platform";
        static char* argv[] = {name, option, platforms.data(), nullptr};
        choosingPlatform = true;
        new QApplication(argc, argv);
        choosingPlatform = false;
        // Only the chart's own close ends its wait; closing the last window
        // must not leave a quit request behind for the next chart.
        QApplication::setQuitOnLastWindowClosed(false);
    }
    return !drawsOffScreen();
}

}  // namespace kelvarix
