/*
 * Runs one input through the picture code, first as bytes in memory for the format sniffing and
 * the JPEG cost walk, then as a file loaded by path. A false return means that a property did not
 * hold; true also covers inputs where a check could not be made, such as when no memory file could
 * be had. Decoding comes only after kind and size have been found consistent and the picture small
 * enough. The composing at the end is run for its own sake, and its result is not looked at.
 */
#include <algorithm>
#include <cmath>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>

#include "display/core/ComposePicture.h"
#include "display/core/JpegDecodeCost.h"
#include "display/core/PictureFormat.h"
#include "display/core/RasterPicture.h"
#include "display/rules/FitRule.h"
#include "tests/fuzz/FuzzHarness.h"
#include "tests/fuzz/MemoryFile.h"

namespace sorvane::fuzz {

namespace {

// Larger pictures are loaded but not decoded: a few hundred bytes can claim
// a picture whose decode takes a second, which would slow the search down
// without reaching any other code.
constexpr long long kMostPixelsDecoded = 1 << 20;

// The walk starts at position 3 rather than 0, so that one which merely went back to the start
// would be noticed. Shorter inputs start at their end.
bool costWalkKeepsPosition(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return true;
    buffer.seek(std::min<qint64>(3, bytes.size()));
    const qint64 before = buffer.pos();
    const JpegDecodeCost cost = jpegDecodeCost(buffer, kMaxJpegPasses);
    return buffer.pos() == before && cost.coefficientBytes >= 0 && cost.blockVisits >= 0;
}

bool scaledHasTheSizeAskedFor(const RasterPicture& picture, QSize target) {
    const QImage image = picture.decodeScaled(target);
    return image.isNull() || image.size() == target;
}

// A region that reaches past the picture is cut to it: in a picture of 10 by 10, the region of 17
// by 9 at (3, 2) must come out as 7 by 8.
bool regionHasItsSize(const RasterPicture& picture, QRect region) {
    const QImage image = picture.decodeRegion(region);
    const QRect within = region & QRect(QPoint(0, 0), picture.size());
    return image.isNull() || image.size() == within.size();
}

}  // namespace

bool fuzzPicture(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const PictureFormat format = sniffPictureFormat(bytes);
    if (!costWalkKeepsPosition(bytes)) return false;

    const MemoryFile file(data, size);
    if (file.path().empty()) return true;
    const RasterPicture picture = LoadRasterPicture(file.path());
    // Loading may give up on a format that the sniffing recognised, but it may not arrive at
    // another kind.
    if (picture.kind() != format.kind && picture.kind() != PictureKind::None) return false;
    if (!picture.isRaster()) return picture.size().isEmpty();
    const QSize whole = picture.size();
    if (whole.isEmpty()) return false;
    // Widened before the multiplication, since the product of two int sides can overflow an int.
    if (static_cast<long long>(whole.width()) * whole.height() > kMostPixelsDecoded) return true;

    const DrawRect fit = fitToPane({whole.width(), whole.height()}, {40, 30});
    // Rounded up and at least 1 each way, so that a very narrow picture never asks for an empty
    // size.
    const QSize fitted(std::max(1, static_cast<int>(std::ceil(fit.width))),
                       std::max(1, static_cast<int>(std::ceil(fit.height))));
    bool held = scaledHasTheSizeAskedFor(picture, fitted) && scaledHasTheSizeAskedFor(picture, QSize(1, 1));
    held = held && regionHasItsSize(picture, QRect(whole.width() / 3, whole.height() / 4, 17, 9));
    held = held && regionHasItsSize(picture, QRect(QPoint(0, 0), whole));

    // As the preview and the viewer compose it, from the path again.
    QImage buffer(48, 32, QImage::Format_RGB32);
    composeFitted(buffer, QSize(48, 32), file.path());
    composeNatural(buffer, QSize(48, 32), file.path());
    return held;
}

}  // namespace sorvane::fuzz
