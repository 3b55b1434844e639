#pragma once

#include <utility>

#include <QApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>

namespace sorvane::test {

enum class Watch { Once, EveryTime };

// Runs `act` on the modal window of type `Window` (a QMessageBox, a form of
// the program, any QWidget) as soon as it is open and shown, inside the
// window's own event loop: a test starts the watch, then does what opens
// the window. The watch ends once it has acted (or, with Watch::EveryTime,
// acts on each window that opens; `act` must then close it) and at the
// latest when `context` goes, by default with the application. A window
// that `act` leaves open holds the test up.
template <class Window, class Act>
void whenModalOpens(Act act, QObject* context = nullptr, Watch watch = Watch::Once) {
    auto* poll = new QTimer(context != nullptr ? context : QCoreApplication::instance());
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, watch, act = std::move(act)]() mutable {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (window == nullptr || !window->isVisible()) return;
        if (watch == Watch::Once) {
            poll->stop();
            poll->deleteLater();
        }
        act(*window);
    });
    poll->start();
}

}  // namespace sorvane::test
