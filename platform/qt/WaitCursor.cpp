#include "platform/qt/WaitCursor.h"

#include <QApplication>
#include <QCursor>

namespace sorvane::platform {

void ShowWaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

void ShowDefaultCursor() {
    // Only the cursor set above: one restore per show keeps them paired.
    if (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
}

}  // namespace sorvane::platform
