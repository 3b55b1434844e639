#pragma once

#include <functional>
#include <utility>

#include <QMessageBox>
#include <QTest>

#include "tests/support/ModalWindow.h"

namespace sorvane::test {

// Runs `act` on the message box as soon as it is open, inside the box's own
// event loop. `act` must answer the box, or the test hangs.
inline void whenBoxOpens(std::function<void(QMessageBox&)> act) {
    whenModalOpens<QMessageBox>(std::move(act));
}

// A key pressed in the box where a real key press goes: its focused control.
inline void answer(QMessageBox& box, Qt::Key key) {
    QTest::keyClick(box.focusWidget() != nullptr ? box.focusWidget() : &box, key);
}

}  // namespace sorvane::test
