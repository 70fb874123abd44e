#include "chart/display.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace kelvarix {
namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A full X connection, authentication included, as Qt's xcb platform makes it.
bool xDisplayOpens() {
    if (environment("DISPLAY").empty()) return false;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    bool ok = connection && xcb_connection_has_error(connection) == 0;
    if (connection) xcb_disconnect(connection);
    return ok;
}

bool waylandPluginInstalled() {
    QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms");
    return !platforms.entryList({"libqwayland*"}, QDir::Files).isEmpty();
}

bool waylandDisplayOpens() {
    std::string name = environment("WAYLAND_DISPLAY");
    if (name.empty() || !waylandPluginInstalled()) return false;
    std::string path = name.front() == '/' ? name : environment("XDG_RUNTIME_DIR") + "/" + name;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    path.copy(address.sun_path, path.size());
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// Sets QT_QPA_PLATFORM so that making the application cannot fail. A
// platform the user chose is kept unless it is an X or Wayland display that
// does not open.
void choosePlatform() {
    std::string chosen = environment("QT_QPA_PLATFORM");
    std::string name = chosen.substr(0, chosen.find(':'));
    if (name == "xcb") {
        if (!xDisplayOpens()) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    } else if (name == "wayland" || name.starts_with("wayland-")) {
        if (!waylandDisplayOpens()) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    } else if (chosen.empty()) {
        if (xDisplayOpens()) return;
        ::setenv("QT_QPA_PLATFORM", waylandDisplayOpens() ? "wayland" : "offscreen", 1);
    }
}

// Qt's own notes (a missing runtime directory, a font fallback) are no
// concern of the user at the console; its errors still go to stderr.
void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg) return;
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

bool drawsOffScreen() {
    QString platform = QGuiApplication::platformName();
    return platform == "offscreen" || platform == "minimal";
}

}  // namespace

bool ensureChartApplication() {
    if (!QApplication::instance()) {
        choosePlatform();
        qInstallMessageHandler(quietQtMessages);
        // Made once and kept to the end of the run: a second chart uses it
        // again, and Qt cannot start a second application in one process.
        static int argc = 1;
        static char name[] = "kelvarix";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
        // Only the chart's own close ends its wait; closing the last window
        // must not leave a quit request behind for the next chart.
        QApplication::setQuitOnLastWindowClosed(false);
    }
    return !drawsOffScreen();
}

}  // namespace kelvarix
