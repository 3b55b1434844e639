#include "display/PaneCopy.h"

#include <QEvent>
#include <QPainter>
#include <QRegion>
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

void copyBufferToPane(QWidget& pane, const QImage& buffer) {
    QPainter painter(&pane);
    const QRect paneRect = pane.rect();
    const QRect copied = paneRect & buffer.rect();
    painter.drawImage(copied.topLeft(), buffer, copied);
    const QRegion beyond = QRegion(paneRect).subtracted(QRegion(copied));
    for (const QRect& part : beyond) painter.fillRect(part, Qt::white);
}

void paintOnEveryExposure(QWidget& pane) { new ExposurePaint(pane); }

}  // namespace sorvane
