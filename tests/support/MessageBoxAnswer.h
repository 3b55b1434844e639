#pragma once

#include <functional>
#include <utility>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace sorvane::test {

// Runs `act` on the message box as soon as it is open, inside the box's own
// event loop. `act` must answer the box, or the test hangs.
inline void whenBoxOpens(std::function<void(QMessageBox&)> act) {
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act = std::move(act)] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        act(*box);
    });
    poll->start();
}

// A key pressed in the box where a real key press goes: its focused control.
inline void answer(QMessageBox& box, Qt::Key key) {
    QTest::keyClick(box.focusWidget() != nullptr ? box.focusWidget() : &box, key);
}

}  // namespace sorvane::test
