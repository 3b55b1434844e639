#include "display/core/ProfileConversion.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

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

// A folder's pictures mostly carry one profile, or a few (a CMYK one with
// plain and with inverted inks, an RGB one).
constexpr std::size_t kKeptTransforms = 4;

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

Profile opened(const QByteArray& bytes) {
    return Profile(cmsOpenProfileFromMem(bytes.constData(), static_cast<cmsUInt32Number>(bytes.size())));
}

// The transform from pixels `from` of profile `source` to pixels `to` of
// the RGB profile `target`, either sRGB when empty; null when Little CMS
// cannot build it. The alpha channel, where both have one, is copied
// across.
std::unique_ptr<void, TransformDelete> newTransform(const QByteArray& source, cmsUInt32Number from,
                                                    const QByteArray& target, cmsUInt32Number to) {
    const auto openedOrSrgb = [](const QByteArray& bytes) {
        return bytes.isEmpty() ? Profile(cmsCreate_sRGBProfile()) : opened(bytes);
    };
    const Profile input = openedOrSrgb(source);
    const Profile output = openedOrSrgb(target);
    if (!input || !output || !describesPixels(input.get()) || !describesPixels(output.get()) ||
        cmsGetColorSpace(output.get()) != cmsSigRgbData)
        return nullptr;
    // Without the cache of the last pixel, one transform may serve several
    // threads at once.
    const cmsUInt32Number flags = (T_EXTRA(from) == T_EXTRA(to) ? cmsFLAGS_COPY_ALPHA : 0) | cmsFLAGS_NOCACHE;
    return std::unique_ptr<void, TransformDelete>(
        cmsCreateTransform(input.get(), from, output.get(), to, INTENT_PERCEPTUAL, flags));
}

// The colour space of the profile's pixels, zero when Little CMS cannot
// open it. Opening a profile of lookup tables reads all of them: each
// thread keeps the answer for the last profile it was asked about.
cmsColorSpaceSignature spaceOf(const QByteArray& bytes) {
    struct Last {
        QByteArray profile;
        cmsColorSpaceSignature space{};
    };
    thread_local Last last;
    if (!last.profile.isNull() && last.profile == bytes) return last.space;
    const Profile profile = opened(bytes);
    last.profile = bytes;
    last.space = profile ? cmsGetColorSpace(profile.get()) : cmsColorSpaceSignature{};
    return last.space;
}

// Little CMS applies a profile of lookup tables at some 60 million pixels a
// second: a large drawn picture is shared among a few threads.
constexpr qsizetype kPixelsPerThread = 128 * 1024;
constexpr unsigned kMostThreads = 8;

// Each row of `from` through `transform` into the same row of `to`, which
// may be `from` itself.
void transformRows(cmsHTRANSFORM transform, const QImage& from, QImage& to) {
    // Made `to`'s own here, before any thread writes to it.
    uchar* const target = to.bits();
    const uchar* const source = &from == &to ? target : from.constBits();
    const qsizetype targetStride = to.bytesPerLine();
    const qsizetype sourceStride = from.bytesPerLine();
    const auto band = [=, width = static_cast<cmsUInt32Number>(from.width())](int first, int end) {
        for (int y = first; y < end; ++y)
            cmsDoTransform(transform, source + y * sourceStride, target + y * targetStride, width);
    };
    const qsizetype pixels = static_cast<qsizetype>(from.width()) * from.height();
    const auto threads = static_cast<int>(std::clamp<qsizetype>(
        std::min<qsizetype>(pixels / kPixelsPerThread, std::thread::hardware_concurrency()), 1,
        kMostThreads));
    const int rowsEach = (from.height() + threads - 1) / threads;
    std::vector<std::jthread> helpers;
    for (int i = 1; i < threads; ++i) {
        const int first = std::min(from.height(), i * rowsEach);
        const int end = std::min(from.height(), (i + 1) * rowsEach);
        try {
            helpers.emplace_back(band, first, end);
        } catch (const std::system_error&) {
            band(first, end);  // no thread to be had: on this one
        }
    }
    band(0, std::min(from.height(), rowsEach));
}

}  // namespace

cmsHTRANSFORM keptTransform(const QByteArray& source, cmsUInt32Number from, const QByteArray& target,
                            cmsUInt32Number to) {
    struct Kept {
        QByteArray source;
        QByteArray target;
        cmsUInt32Number from = 0;
        cmsUInt32Number to = 0;
        std::unique_ptr<void, TransformDelete> transform;
    };
    thread_local std::deque<Kept> kept;  // the most recently used first
    const auto found = std::find_if(kept.begin(), kept.end(), [&](const Kept& k) {
        return k.from == from && k.to == to && k.source == source && k.target == target;
    });
    if (found != kept.end()) {
        std::rotate(kept.begin(), found, found + 1);
        return kept.front().transform.get();
    }
    auto transform = newTransform(source, from, target, to);
    if (!transform) return nullptr;
    kept.push_front(Kept{source, target, from, to, std::move(transform)});
    if (kept.size() > kKeptTransforms) kept.pop_back();
    return kept.front().transform.get();
}

QImage convertedFromProfile(const QImage& image, const QByteArray& from, const QByteArray& to) {
    if (image.isNull() || from.isEmpty()) return {};
    switch (spaceOf(from)) {
        case cmsSigRgbData: {
            // Little CMS converts the colours of translucent pixels
            // unpremultiplied (its premultiplied formats drift from them).
            QImage pixels =
                image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
            cmsHTRANSFORM transform = keptTransform(from, kPixel, to, kPixel);
            if (!transform || pixels.isNull()) return {};
            // In place.
            transformRows(transform, pixels, pixels);
            pixels.setColorSpace(QColorSpace());
            return pixels;
        }
        case cmsSigGrayData: {
            const bool wide = image.format() == QImage::Format_Grayscale16;
            if (!wide && image.format() != QImage::Format_Grayscale8) return {};
            cmsHTRANSFORM transform = keptTransform(from, wide ? TYPE_GRAY_16 : TYPE_GRAY_8, to, kPixel);
            QImage result(image.size(), QImage::Format_RGB32);
            if (!transform || result.isNull()) return {};
            // The transform writes the colours only; the pixels stay opaque.
            result.fill(Qt::white);
            transformRows(transform, image, result);
            result.setDevicePixelRatio(image.devicePixelRatio());
            return result;
        }
        default:
            return {};
    }
}

bool convertsInto(const QByteArray& profile) {
    return !profile.isEmpty() && newTransform({}, kPixel, profile, kPixel) != nullptr;
}

}  // namespace sorvane
