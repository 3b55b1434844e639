#include "display/core/ComposePicture.h"

#include <QPainter>
#include <QRect>

#include "display/core/FittedPicture.h"
#include "display/core/RasterPicture.h"
#include "display/core/RegularFile.h"

namespace sorvane {

namespace {

void fillWhite(QPainter& painter, const QImage& buffer, QSize pane) {
    painter.fillRect(QRect(QPoint(0, 0), pane) & buffer.rect(), Qt::white);
}

QRect withinBuffer(const QImage& buffer, QSize picture) {
    return QRect(QPoint(0, 0), picture) & buffer.rect();
}

}  // namespace

void composeFitted(QImage& buffer, QSize pane, const std::string& path) {
    // A collapsed pane shows nothing; the file is not even opened.
    const int fd = pane.isEmpty() ? -1 : openRegularFile(path);
    drawFitted(buffer, pane, decodeFitted(fd, pane, buffer.size()));
}

void composeNatural(QImage& buffer, QSize pane, const std::string& path) {
    QPainter painter(&buffer);
    fillWhite(painter, buffer, pane);
    RasterPicture picture = LoadRasterPicture(path);
    if (!picture.isRaster()) return;
    painter.drawImage(QPoint(0, 0), picture.decodeRegion(withinBuffer(buffer, picture.size())));
}

}  // namespace sorvane
