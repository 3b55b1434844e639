#include <algorithm>

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include "display/core/JpegColours.h"
#include "tests/fuzz/FuzzHarness.h"

namespace sorvane::fuzz {

bool fuzzJpegExif(const std::uint8_t* data, std::size_t size) {
    // A segment holds at most 65533 bytes after its length.
    constexpr std::size_t kMostExifBytes = 65533 - 6;
    // A small real JPEG, whose headers carry the input as its Exif segment,
    // so that the search spends itself on the Exif.
    static const QByteArray picture = [] {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::gray);
        QByteArray bytes;
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        image.save(&out, "jpeg");
        return bytes;
    }();
    const std::size_t taken = std::min(size, kMostExifBytes);
    const auto length = static_cast<unsigned>(taken + 6 + 2);
    QByteArray file = picture.left(2);
    file += static_cast<char>(0xFF);
    file += static_cast<char>(0xE1);
    file += static_cast<char>(length >> 8);
    file += static_cast<char>(length & 0xFF);
    file += QByteArray("Exif\0\0", 6);
    file += QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(taken));
    file += picture.mid(2);
    QBuffer buffer(&file);
    if (!buffer.open(QIODevice::ReadOnly)) return true;
    buffer.seek(3);
    [[maybe_unused]] const bool adobe = jpegColours(buffer).adobeRgbByExif;
    return buffer.pos() == 3;
}

}  // namespace sorvane::fuzz
