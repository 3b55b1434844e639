#include "display/core/ProfileConversion.h"

#include <memory>

#include <QColorSpace>
#include <QtEndian>

#include <lcms2.h>

namespace sorvane {

namespace {

struct ProfileClose {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
struct TransformDelete {
    void operator()(void* transform) const { cmsDeleteTransform(transform); }
};
using Profile = std::unique_ptr<void, ProfileClose>;

// QImage's 32-bit pixels are words 0xAARRGGBB: in memory B, G, R, A on a
// little-endian machine.
constexpr bool kLittleEndian = Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
constexpr cmsUInt32Number kPixel = kLittleEndian ? TYPE_BGRA_8 : TYPE_ARGB_8;
constexpr cmsUInt32Number kPremultipliedPixel = kLittleEndian ? TYPE_BGRA_8_PREMUL : TYPE_ARGB_8_PREMUL;

// The profiles that describe pixels as a device holds them; a device link,
// an abstract or a named-colour profile does not.
bool describesPixels(cmsHPROFILE profile) {
    switch (cmsGetDeviceClass(profile)) {
        case cmsSigInputClass:
        case cmsSigDisplayClass:
        case cmsSigOutputClass:
        case cmsSigColorSpaceClass:
            return true;
        default:
            return false;
    }
}

// Building a transform from a profile of lookup tables takes longer than
// applying it to a drawn picture, and a folder's pictures mostly carry the
// same profile: each decoding thread keeps the last one it built.
// The alpha channel, where both have one, is copied across.
cmsHTRANSFORM transformFor(const QByteArray& bytes, cmsUInt32Number from, cmsUInt32Number to) {
    struct Last {
        QByteArray profile;
        cmsUInt32Number from = 0;
        cmsUInt32Number to = 0;
        std::unique_ptr<void, TransformDelete> transform;
    };
    thread_local Last last;
    if (last.transform && last.from == from && last.to == to && last.profile == bytes)
        return last.transform.get();
    last.transform.reset();
    const Profile source(
        cmsOpenProfileFromMem(bytes.constData(), static_cast<cmsUInt32Number>(bytes.size())));
    const Profile srgb(cmsCreate_sRGBProfile());
    if (!source || !srgb || !describesPixels(source.get())) return nullptr;
    const cmsUInt32Number flags = T_EXTRA(from) == T_EXTRA(to) ? cmsFLAGS_COPY_ALPHA : 0;
    last.transform.reset(cmsCreateTransform(source.get(), from, srgb.get(), to, INTENT_PERCEPTUAL, flags));
    last.profile = bytes;
    last.from = from;
    last.to = to;
    return last.transform.get();
}

// The colour space of the profile's pixels, zero when Little CMS cannot
// open it.
cmsColorSpaceSignature spaceOf(const QByteArray& bytes) {
    const Profile profile(
        cmsOpenProfileFromMem(bytes.constData(), static_cast<cmsUInt32Number>(bytes.size())));
    if (!profile) return cmsColorSpaceSignature{};
    return cmsGetColorSpace(profile.get());
}

// Each row of `from` through `transform` into the same row of `to`.
void transformRows(cmsHTRANSFORM transform, const QImage& from, QImage& to) {
    for (int y = 0; y < from.height(); ++y)
        cmsDoTransform(transform, from.constScanLine(y), to.scanLine(y),
                       static_cast<cmsUInt32Number>(from.width()));
}

}  // namespace

QImage convertedFromProfile(const QImage& image, const QByteArray& profile) {
    if (image.isNull() || profile.isEmpty()) return {};
    switch (spaceOf(profile)) {
        case cmsSigRgbData: {
            const bool alpha = image.hasAlphaChannel();
            QImage pixels =
                image.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
            const cmsUInt32Number format = alpha ? kPremultipliedPixel : kPixel;
            cmsHTRANSFORM transform = transformFor(profile, format, format);
            if (!transform || pixels.isNull()) return {};
            // Converted in place: the pixels are a copy already.
            transformRows(transform, pixels, pixels);
            pixels.setColorSpace(QColorSpace(QColorSpace::SRgb));
            return pixels;
        }
        case cmsSigGrayData: {
            const bool wide = image.format() == QImage::Format_Grayscale16;
            if (!wide && image.format() != QImage::Format_Grayscale8) return {};
            cmsHTRANSFORM transform = transformFor(profile, wide ? TYPE_GRAY_16 : TYPE_GRAY_8, kPixel);
            QImage result(image.size(), QImage::Format_RGB32);
            if (!transform || result.isNull()) return {};
            // The transform writes the colours only; the pixels stay opaque.
            result.fill(Qt::white);
            transformRows(transform, image, result);
            result.setDevicePixelRatio(image.devicePixelRatio());
            result.setColorSpace(QColorSpace(QColorSpace::SRgb));
            return result;
        }
        default:
            return {};
    }
}

}  // namespace sorvane
