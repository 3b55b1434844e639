#include "display/core/ComposePicture.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QRectF>

#include "display/core/FitRule.h"
#include "display/core/RasterPicture.h"

namespace sorvane {

namespace {

void fillWhite(QPainter& painter, const QImage& buffer, QSize pane) {
    painter.fillRect(QRect(QPoint(0, 0), pane) & buffer.rect(), Qt::white);
}

QRect withinBuffer(const QImage& buffer, QSize picture) { return QRect(QPoint(0, 0), picture) & buffer.rect(); }

}  // namespace

void composeFitted(QImage& buffer, QSize pane, const std::string& path) {
    QPainter painter(&buffer);
    fillWhite(painter, buffer, pane);
    RasterPicture picture = LoadRasterPicture(path);
    if (!picture.isRaster()) return;

    const DrawRect fit = fitToPane(picture.size(), pane);
    if (fit.natural) {
        painter.drawImage(QPoint(0, 0), picture.decodeRegion(withinBuffer(buffer, picture.size())));
        return;
    }
    // Decoded at the whole pixels that cover the destination, then drawn
    // into its exact rectangle, fractions kept.
    const QSize decoded(std::max(1, static_cast<int>(std::ceil(fit.width))),
                        std::max(1, static_cast<int>(std::ceil(fit.height))));
    const QImage image = picture.decodeScaled(decoded);
    picture.release();
    if (image.isNull()) return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(fit.x, fit.y, fit.width, fit.height), image);
}

void composeNatural(QImage& buffer, QSize pane, const std::string& path) {
    QPainter painter(&buffer);
    fillWhite(painter, buffer, pane);
    RasterPicture picture = LoadRasterPicture(path);
    if (!picture.isRaster()) return;
    painter.drawImage(QPoint(0, 0), picture.decodeRegion(withinBuffer(buffer, picture.size())));
}

}  // namespace sorvane
