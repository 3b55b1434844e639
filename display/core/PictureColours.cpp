#include "display/core/PictureColours.h"

#include <QPointF>

#include "display/core/ProfileConversion.h"

namespace sorvane {

namespace {

// The formats whose pixels Qt converts between colour spaces in place.
bool convertsInPlace(QImage::Format format) {
    switch (format) {
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32:
        case QImage::Format_ARGB32_Premultiplied:
        case QImage::Format_RGBX64:
        case QImage::Format_RGBA64:
        case QImage::Format_RGBA64_Premultiplied:
            return true;
        default:
            return false;
    }
}

}  // namespace

QImage inScreenColours(QImage image, const ScreenColours& screen) {
    if (image.isNull()) return image;
    QColorSpace source = image.colorSpace();
    if (!source.isValid()) {
        // A profile that Qt cannot apply leaves an invalid colour space
        // that still holds the profile's bytes; Little CMS applies those.
        if (!source.iccProfile().isEmpty()) {
            QImage converted = convertedFromProfile(image, source.iccProfile(), screen.profile());
            if (!converted.isNull()) {
                converted.setColorSpace(screen.space());
                return converted;
            }
        }
        // Colours recorded nowhere, or in a profile that neither applies,
        // are taken to be sRGB, as the web takes them.
        source = QColorSpace(QColorSpace::SRgb);
    }
    const QColorSpace& target = screen.space();
    if (source == target) return image;
    if (!target.isValid()) {
        // A screen profile that only Little CMS applies.
        QImage converted = convertedFromProfile(image, source.iccProfile(), screen.profile());
        if (converted.isNull()) return image;
        converted.setColorSpace(target);
        return converted;
    }
    if (!convertsInPlace(image.format()))
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    image.setColorSpace(source);
    image.convertToColorSpace(target);
    return image;
}

QImage inSrgb(QImage image) { return inScreenColours(std::move(image), ScreenColours()); }

bool recordsColours(const QColorSpace& space) { return space.isValid() || !space.iccProfile().isEmpty(); }

QColorSpace colourSpaceOfIcc(const QByteArray& profile) {
    if (profile.isEmpty()) return {};
    return QColorSpace::fromIccProfile(profile);
}

QColorSpace colourSpaceOfCodes(int primaries, int transfer) {
    QColorSpace::TransferFunction function = QColorSpace::TransferFunction::SRgb;
    float gamma = 0.0F;
    switch (transfer) {
        case 1:   // BT.709
        case 6:   // BT.601
        case 13:  // sRGB
        case 14:  // BT.2020, 10 bits
        case 15:  // BT.2020, 12 bits
        case 2:   // unspecified: as sRGB
            break;
        case 4:
            function = QColorSpace::TransferFunction::Gamma;
            gamma = 2.2F;
            break;
        case 5:
            function = QColorSpace::TransferFunction::Gamma;
            gamma = 2.8F;
            break;
        case 8:
            function = QColorSpace::TransferFunction::Linear;
            break;
        default:
            return {};
    }
    switch (primaries) {
        case 1:  // BT.709, as sRGB
        case 2:  // unspecified
            return QColorSpace(QColorSpace::Primaries::SRgb, function, gamma);
        case 12:  // Display P3
            return QColorSpace(QColorSpace::Primaries::DciP3D65, function, gamma);
        case 9:  // BT.2020
            return QColorSpace(QPointF(0.3127, 0.3290), QPointF(0.708, 0.292), QPointF(0.170, 0.797),
                               QPointF(0.131, 0.046), function, gamma);
        default:
            return {};
    }
}

}  // namespace sorvane
