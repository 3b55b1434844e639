#include "display/PaneCopy.h"

#include <cmath>

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QWindow>

namespace sorvane {

namespace {

// Watches the native window that holds the pane. Qt answers an exposure by
// copying its kept pixels to the screen, unless something in the window
// waits to be painted; the pane is marked so before Qt handles it.
class ExposurePaint final : public QObject {
public:
    explicit ExposurePaint(QWidget& pane) : QObject(&pane), pane_(pane) { pane.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The native window exists once the pane is shown, and may be made
        // again; installing the filter once more only moves it to the front.
        if (watched == &pane_ && event->type() == QEvent::Show) {
            if (QWindow* window = pane_.window()->windowHandle()) window->installEventFilter(this);
        } else if (watched != &pane_ && event->type() == QEvent::Expose) {
            auto* window = qobject_cast<QWindow*>(watched);
            if (window != nullptr && window->isExposed() && pane_.isVisible()) pane_.update();
        }
        return false;
    }

private:
    QWidget& pane_;
};

}  // namespace

QSize devicePixelsOf(const QWidget& pane, QSize logical) {
    const qreal ratio = pane.devicePixelRatioF();
    return {static_cast<int>(std::ceil(logical.width() * ratio)),
            static_cast<int>(std::ceil(logical.height() * ratio))};
}

QSize logicalSizeOf(const QWidget& pane, QSize device) {
    const qreal ratio = pane.devicePixelRatioF();
    return {static_cast<int>(std::ceil(device.width() / ratio)),
            static_cast<int>(std::ceil(device.height() / ratio))};
}

QSize primaryScreenDevicePixels() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return {1, 1};
    const qreal ratio = screen->devicePixelRatio();
    return {static_cast<int>(std::ceil(screen->size().width() * ratio)),
            static_cast<int>(std::ceil(screen->size().height() * ratio))};
}

void copyBufferToPane(QWidget& pane, const QImage& buffer) {
    QPainter painter(&pane);
    const qreal ratio = pane.devicePixelRatioF();
    const QRect paneRect = pane.rect();
    // The buffer's pixels at their device places, one for one: drawn into
    // the logical rectangle they cover, nothing is resampled.
    const QRect copied = QRect(QPoint(0, 0), devicePixelsOf(pane, pane.size())) & buffer.rect();
    if (!copied.isEmpty())
        painter.drawImage(QRectF(0, 0, copied.width() / ratio, copied.height() / ratio), buffer,
                          QRectF(copied));
    const QRegion beyond =
        QRegion(paneRect).subtracted(QRegion(QRect(QPoint(0, 0), logicalSizeOf(pane, copied.size()))));
    for (const QRect& part : beyond) painter.fillRect(part, Qt::white);
}

void paintOnEveryExposure(QWidget& pane) { new ExposurePaint(pane); }

}  // namespace sorvane
