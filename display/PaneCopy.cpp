#include "display/PaneCopy.h"

#include <QPainter>
#include <QRegion>

namespace sorvane {

void copyBufferToPane(QWidget& pane, const QImage& buffer) {
    QPainter painter(&pane);
    const QRect paneRect = pane.rect();
    const QRect copied = paneRect & buffer.rect();
    painter.drawImage(copied.topLeft(), buffer, copied);
    const QRegion beyond = QRegion(paneRect).subtracted(QRegion(copied));
    for (const QRect& part : beyond) painter.fillRect(part, Qt::white);
}

}  // namespace sorvane
