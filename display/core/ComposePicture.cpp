#include "display/core/ComposePicture.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QRect>
#include <QSizeF>

#include "display/core/RasterPicture.h"
#include "display/rules/FitRule.h"

namespace sorvane {

namespace {

void fillWhite(QPainter& painter, const QImage& buffer, QSize pane) {
    painter.fillRect(QRect(QPoint(0, 0), pane) & buffer.rect(), Qt::white);
}

QRect withinBuffer(const QImage& buffer, QSize picture) {
    return QRect(QPoint(0, 0), picture) & buffer.rect();
}

// Draws `image`, decoded at the whole pixels that cover `size`, so that it
// covers exactly the rectangle (0, 0, size): whole pixels as they are, and
// the last column and row, where the rectangle ends inside a pixel, with the
// share of them that it covers. Nothing is resampled again, so nothing that
// the smooth down-scale gave is blurred.
void drawCovering(QPainter& painter, const QImage& image, QSizeF size) {
    const int fullWidth = std::min(image.width(), static_cast<int>(size.width()));
    const int fullHeight = std::min(image.height(), static_cast<int>(size.height()));
    const double partWidth = size.width() - fullWidth;
    const double partHeight = size.height() - fullHeight;
    auto draw = [&](QRect part, double opacity) {
        part &= image.rect();
        if (part.isEmpty() || opacity <= 0.0) return;
        painter.setOpacity(std::min(1.0, opacity));
        painter.drawImage(part.topLeft(), image, part);
    };
    draw(QRect(0, 0, fullWidth, fullHeight), 1.0);
    draw(QRect(fullWidth, 0, 1, fullHeight), partWidth);
    draw(QRect(0, fullHeight, fullWidth, 1), partHeight);
    draw(QRect(fullWidth, fullHeight, 1, 1), partWidth * partHeight);
    painter.setOpacity(1.0);
}

}  // namespace

void composeFitted(QImage& buffer, QSize pane, const std::string& path) {
    QPainter painter(&buffer);
    fillWhite(painter, buffer, pane);
    // A collapsed pane shows nothing; the file is not even opened.
    if (pane.isEmpty()) return;
    RasterPicture picture = LoadRasterPicture(path);
    if (!picture.isRaster()) return;

    const DrawRect fit =
        fitToPane({picture.size().width(), picture.size().height()}, {pane.width(), pane.height()});
    if (fit.natural) {
        painter.drawImage(QPoint(0, 0), picture.decodeRegion(withinBuffer(buffer, picture.size())));
        return;
    }
    // Scaled while decoding to the whole pixels that cover the destination,
    // which keeps its fractions when drawn.
    const QSize decoded(std::max(1, static_cast<int>(std::ceil(fit.width))),
                        std::max(1, static_cast<int>(std::ceil(fit.height))));
    const QImage image = picture.decodeScaled(decoded);
    picture.release();
    drawCovering(painter, image, QSizeF(fit.width, fit.height));
}

void composeNatural(QImage& buffer, QSize pane, const std::string& path) {
    QPainter painter(&buffer);
    fillWhite(painter, buffer, pane);
    RasterPicture picture = LoadRasterPicture(path);
    if (!picture.isRaster()) return;
    painter.drawImage(QPoint(0, 0), picture.decodeRegion(withinBuffer(buffer, picture.size())));
}

}  // namespace sorvane
