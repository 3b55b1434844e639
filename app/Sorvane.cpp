// The program's entry: start-up and shutdown in their order.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include <QApplication>
#include <QByteArray>
#include <QString>

#include "app/DisplayCheck.h"
#include "app/StartPath.h"
#include "display/core/ScreenColours.h"
#include "platform/Application.h"
#include "platform/qt/ScreenProfile.h"
#include "ui/Main.h"

namespace {

std::string environment(const char* name) { return qEnvironmentVariable(name).toStdString(); }

// Qt aborts when it cannot open the window system; say so in one line and
// end with status 1 instead. Other messages of the start-up are kept back
// and shown once it has gone well.
QString heldBack;

void startUpMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "Sorvane: cannot open the display (%s)\n",
                     environment("WAYLAND_DISPLAY").empty()
                         ? ("DISPLAY=" + environment("DISPLAY")).c_str()
                         : ("WAYLAND_DISPLAY=" + environment("WAYLAND_DISPLAY")).c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }
    heldBack += message + QLatin1Char('\n');
}

}  // namespace

int main(int argc, char** argv) {
    sorvane::platform::ShareHeapsAmongThreads();
    if (!sorvane::displayNamed(environment("QT_QPA_PLATFORM"), environment("DISPLAY"),
                               environment("WAYLAND_DISPLAY"))) {
        std::fputs("Sorvane: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)\n", stderr);
        return 1;
    }
    // One optional path, as bytes; Qt sees the program's name only, so no
    // argument is taken for one of its own options.
    const std::optional<sorvane::StartItem> start = argc > 1 ? sorvane::StartItemFor(argv[1]) : std::nullopt;
    static int qtArgc = 1;
    static char* qtArgs[] = {argv[0], nullptr};

    const QtMessageHandler previous = qInstallMessageHandler(startUpMessages);
    QApplication app(qtArgc, qtArgs);
    // Wayland desktops find the menu entry, and with it the icon, by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(SORVANE_APP_ID));
    qInstallMessageHandler(previous);
    if (!heldBack.isEmpty()) std::fputs(heldBack.toLocal8Bit().constData(), stderr);

    // Read once, before the first picture is decoded: every picture decoded
    // and kept is in the same colours.
    sorvane::setScreenColours(sorvane::ScreenColours::ofProfile(sorvane::platform::ScreenIccProfile()));

    sorvane::TForm1 Form1(nullptr, start.value_or(sorvane::StartItem{}));
    Form1.CreateViewer();
    Form1.showMaximized();
    return QApplication::exec();
}
