/*
 * Copies a rectangle of the primary screen into an RGB32 image; without a screen the image is
 * null.
 */
#include "tests/support/ScreenArea.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace sorvane::test {

QImage screenArea(const QRect& area) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return {};
    // Window 0 means the whole screen.
    return screen->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

}  // namespace sorvane::test
