// The program's entry: start-up and shutdown in their order.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <QApplication>
#include <QByteArray>
#include <QString>

#include "app/DisplayCheck.h"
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

int main(int, char** argv) {
    if (!sorvane::displayNamed(environment("QT_QPA_PLATFORM"), environment("DISPLAY"),
                               environment("WAYLAND_DISPLAY"))) {
        std::fputs("Sorvane: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)\n", stderr);
        return 1;
    }
    // The program reads no command line: Qt sees the program's name only.
    static int argc = 1;
    static char* args[] = {argv[0], nullptr};

    const QtMessageHandler previous = qInstallMessageHandler(startUpMessages);
    QApplication app(argc, args);
    qInstallMessageHandler(previous);
    if (!heldBack.isEmpty()) std::fputs(heldBack.toLocal8Bit().constData(), stderr);

    sorvane::TForm1 Form1;
    Form1.CreateViewer();
    Form1.showMaximized();
    return QApplication::exec();
}
