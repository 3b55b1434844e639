#include <algorithm>
#include <cmath>
#include <memory>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRect>
#include <QSize>

#include "display/core/BufferedFile.h"
#include "display/core/CameraRawPicture.h"
#include "display/core/CmykJpeg.h"
#include "display/core/CodecPicture.h"
#include "display/core/HeifPicture.h"
#include "display/core/JpegColours.h"
#include "display/core/JpegDecodeCost.h"
#include "display/core/JxlPicture.h"
#include "display/core/RasterPicture.h"
#include "display/rules/FitRule.h"
#include "platform/ReadOnlyFile.h"
#include "tests/fuzz/FuzzHarness.h"
#include "tests/fuzz/MemoryFile.h"

namespace sorvane::fuzz {

namespace {

// As for the picture target: larger pictures are opened but not decoded.
constexpr long long kMostPixelsDecoded = 1 << 20;

using Opener = std::unique_ptr<CodecPicture> (*)(BufferedFile&);

// The input opened by a codec's decoder directly, whatever its first bytes,
// and decoded at the sizes the preview and the viewer ask for: each result
// is null or of the size asked for.
bool decodesWithinItsSize(const std::uint8_t* data, std::size_t size, Opener opener) {
    const MemoryFile memory(data, size);
    if (memory.path().empty()) return true;
    BufferedFile file;
    if (!file.openFile(platform::ReadOnlyFile::open(memory.path()))) return true;
    const std::unique_ptr<CodecPicture> picture = opener(file);
    if (!picture) return true;
    const QSize whole = picture->size();
    if (whole.isEmpty() || static_cast<long long>(whole.width()) * whole.height() > kMaxPicturePixels)
        return false;
    if (static_cast<long long>(whole.width()) * whole.height() > kMostPixelsDecoded) return true;

    const DrawRect fit = fitToPane({whole.width(), whole.height()}, {40, 30});
    const QSize fitted(std::max(1, static_cast<int>(std::ceil(fit.width))),
                       std::max(1, static_cast<int>(std::ceil(fit.height))));
    for (QSize target : {fitted, QSize(1, 1)}) {
        const QImage image = picture->decodeScaled(target);
        if (!image.isNull() && image.size() != target) return false;
    }
    const QRect region(whole.width() / 3, whole.height() / 4, 17, 9);
    const QImage part = picture->decodeRegion(region & QRect(QPoint(0, 0), whole));
    return part.isNull() || part.size() == (region & QRect(QPoint(0, 0), whole)).size();
}

}  // namespace

bool fuzzHeif(const std::uint8_t* data, std::size_t size) {
    return decodesWithinItsSize(data, size,
                                [](BufferedFile& file) { return openHeifPicture(file, "image/heif"); });
}

bool fuzzJxl(const std::uint8_t* data, std::size_t size) {
    return decodesWithinItsSize(data, size, [](BufferedFile& file) { return openJxlPicture(file); });
}

bool fuzzCameraRaw(const std::uint8_t* data, std::size_t size) {
    return decodesWithinItsSize(data, size,
                                [](BufferedFile& file) { return openCameraRawPicture(file, false).picture; });
}

bool fuzzCmykJpeg(const std::uint8_t* data, std::size_t size) {
    // A real CMYK profile (Ghostscript's) for every input, so that the
    // search spends itself on the JPEG.
    static const QByteArray profile = [] {
        QFile file("/usr/share/color/icc/ghostscript/default_cmyk.icc");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (!buffer.open(QIODevice::ReadOnly)) return true;
    buffer.seek(std::min<qint64>(2, buffer.size()));
    const QByteArray found = jpegColours(buffer).cmykProfile;
    if (buffer.pos() != std::min<qint64>(2, buffer.size())) return false;
    if (!found.isEmpty() && found.size() > buffer.size()) return false;
    // As the picture harness does, large pictures are looked at but not
    // decoded, nor any whose decode the program refuses.
    const JpegDecodeCost cost = jpegDecodeCost(buffer, kMaxJpegPasses);
    if (cost.coefficientBytes > (64LL << 20) || cost.blockVisits > kMaxJpegPasses * cost.blocks) return true;
    QImageReader header(&buffer, "jpeg");
    const QSize claimed = header.size();
    if (static_cast<long long>(claimed.width()) * claimed.height() > (1LL << 20)) return true;
    const QImage image = decodeCmykJpeg(buffer, profile, QSize(40, 30));
    return image.isNull() || (image.width() >= 1 && image.height() >= 1 &&
                              static_cast<long long>(image.width()) * image.height() <= kMaxPicturePixels);
}

}  // namespace sorvane::fuzz
