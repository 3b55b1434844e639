#pragma once

// Pictures written for the display tests, as bytes in the chosen format.

#include <string>

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageWriter>

namespace sorvane::test {

inline QImage solidImage(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

inline std::string encodeImage(const QImage& image, const char* format, int quality = 95) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(image)) return {};
    return bytes.toStdString();
}

// A JPEG that records EXIF orientation `orientation` (6: the stored picture
// is to be turned a quarter clockwise): an APP1 segment spliced in right
// after the start-of-image marker.
inline std::string withExifOrientation(const std::string& jpeg, int orientation) {
    // "Exif\0\0", then a big-endian TIFF header and one IFD with one entry:
    // tag 0x0112 (Orientation), type SHORT, count 1, the value.
    const unsigned char app1[] = {
        0xFF, 0xE1, 0x00, 0x22, 'E', 'x', 'i', 'f', 0x00, 0x00,
        'M', 'M', 0x00, 0x2A, 0x00, 0x00, 0x00, 0x08,
        0x00, 0x01,
        0x01, 0x12, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01,
        0x00, static_cast<unsigned char>(orientation), 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00,
    };
    return jpeg.substr(0, 2) + std::string(reinterpret_cast<const char*>(app1), sizeof app1) + jpeg.substr(2);
}

// A PNG header that claims `width` x `height` pixels, with no picture data:
// what a decompression bomb shows before it is decoded.
inline std::string pngClaimingSize(unsigned width, unsigned height) {
    auto be32 = [](unsigned v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    // The chunk's CRC is not checked before the size is read.
    return std::string("\x89PNG\r\n\x1A\n", 8) + be32(13) + "IHDR" + be32(width) + be32(height) +
           std::string("\x08\x02\x00\x00\x00", 5) + be32(0);
}

}  // namespace sorvane::test
