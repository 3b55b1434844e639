#include "platform/qt/BoxInFront.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

namespace sorvane::platform {

BoxInFront::BoxInFront(QWidget& box) : box_(box) {
    qApp->installEventFilter(this);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
        if (window != nullptr && isOtherWindow(window)) bringBackSoon();
    });
}

BoxInFront::~BoxInFront() { qApp->removeEventFilter(this); }

bool BoxInFront::eventFilter(QObject* watched, QEvent* event) {
    // A window restored from minimised is shown again too; one that is
    // being minimised is told it is shown as well, and is not.
    if (event->type() == QEvent::Show && watched->isWidgetType() && isOtherWindow(watched) &&
        !static_cast<const QWidget*>(watched)->isMinimized())
        bringBackSoon();
    return false;
}

// A window of the program that the box must stay above: not the box, nor
// a tooltip or popup of its own.
bool BoxInFront::isOtherWindow(const QObject* object) const {
    if (const auto* window = qobject_cast<const QWindow*>(object))
        return window != box_.windowHandle() && window->transientParent() != box_.windowHandle();
    const auto* widget = static_cast<const QWidget*>(object);
    if (!widget->isWindow() || widget == &box_) return false;
    const Qt::WindowType type = widget->windowType();
    return type != Qt::ToolTip && type != Qt::Popup;
}

// After the event that asked for it is handled, once however many ask.
void BoxInFront::bringBackSoon() {
    if (pending_) return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] { bringBack(); });
}

void BoxInFront::bringBack() {
    pending_ = false;
    if (!box_.isVisible()) return;
    if (box_.isMinimized()) box_.setWindowState(box_.windowState() & ~Qt::WindowMinimized);
    box_.raise();
    box_.activateWindow();
}

}  // namespace sorvane::platform
