#include "display/core/FittedPicture.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QRect>

#include "display/core/RasterPicture.h"
#include "display/rules/FitRule.h"

namespace sorvane {

namespace {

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

FittedPicture fitPicture(const RasterPicture& picture, QSize pane, QSize buffer) {
    FittedPicture result;
    if (pane.isEmpty() || !picture.isRaster()) return result;
    const DrawRect fit =
        fitToPane({picture.size().width(), picture.size().height()}, {pane.width(), pane.height()});
    if (fit.natural) return ownSizePicture(picture, buffer);
    // Scaled while decoding to the whole pixels that cover the destination,
    // which keeps its fractions when drawn.
    const QSize decoded(std::max(1, static_cast<int>(std::ceil(fit.width))),
                        std::max(1, static_cast<int>(std::ceil(fit.height))));
    result.image = picture.decodeScaled(decoded);
    result.size = QSizeF(fit.width, fit.height);
    result.drawn = !result.image.isNull();
    if (result.drawn) result.pictureSize = picture.size();
    return result;
}

FittedPicture ownSizePicture(const RasterPicture& picture, QSize buffer) {
    FittedPicture result;
    if (!picture.isRaster()) return result;
    result.natural = true;
    result.image = picture.decodeRegion(QRect(QPoint(0, 0), picture.size()) & QRect(QPoint(0, 0), buffer));
    result.size = QSizeF(result.image.size());
    result.drawn = !result.image.isNull();
    if (result.drawn) result.pictureSize = picture.size();
    return result;
}

FittedPicture decodeFitted(platform::ReadOnlyFile file, QSize pane, QSize buffer,
                           const std::atomic<bool>* abandon) {
    // A collapsed pane shows nothing; the file is not even read.
    if (pane.isEmpty()) return {};
    return fitPicture(LoadRasterPictureFrom(std::move(file), abandon), pane, buffer);
}

FittedPicture decodeOwnSize(platform::ReadOnlyFile file, QSize buffer, const std::atomic<bool>* abandon) {
    return ownSizePicture(LoadRasterPictureFrom(std::move(file), abandon), buffer);
}

void drawFitted(QImage& buffer, QSize pane, const FittedPicture& picture) {
    QPainter painter(&buffer);
    painter.fillRect(QRect(QPoint(0, 0), pane) & buffer.rect(), Qt::white);
    if (!picture.drawn) return;
    if (picture.natural) {
        painter.drawImage(QPoint(0, 0), picture.image);
        return;
    }
    drawCovering(painter, picture.image, picture.size);
}

}  // namespace sorvane
