/*
 * Cuts regions out of a full-size decodeScaled result and provides the smooth scaling for decoded
 * images.
 */
#include "display/core/CodecPicture.h"

namespace sorvane {

QImage CodecPicture::decodeRegion(QRect region) const {
    const QImage whole = decodeScaled(size());
    if (whole.isNull()) return {};
    return whole.copy(region);
}

QImage scaledSmoothly(QImage image, QSize target) {
    if (image.isNull() || target.isEmpty()) return {};
    if (image.hasAlphaChannel()) image.convertTo(QImage::Format_ARGB32_Premultiplied);
    // Compared after the conversion, so alpha comes back premultiplied even without scaling.
    if (image.size() == target) return image;
    return image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace sorvane
