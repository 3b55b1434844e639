#pragma once

// Pictures written for the display tests, as bytes in the chosen format.

#include <string>
#include <vector>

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

// A picture that compresses badly, so that its file is large.
inline QImage noiseImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    unsigned state = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            state = state * 1103515245U + 12345U;
            image.setPixel(x, y, state >> 8);
        }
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
    // clang-format off
    const unsigned char app1[] = {
        0xFF, 0xE1, 0x00, 0x22, 'E', 'x', 'i', 'f', 0x00, 0x00,
        'M', 'M', 0x00, 0x2A, 0x00, 0x00, 0x00, 0x08,
        0x00, 0x01,
        0x01, 0x12, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01,
        0x00, static_cast<unsigned char>(orientation), 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00,
    };
    // clang-format on
    return jpeg.substr(0, 2) + std::string(reinterpret_cast<const char*>(app1), sizeof app1) + jpeg.substr(2);
}

// A JPEG written in progressive scans.
inline std::string progressiveJpeg(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    if (!writer.write(image)) return {};
    return bytes.toStdString();
}

// `jpeg` with its frame header changed to claim `width` x `height` pixels,
// and with `fullColour` every component at full resolution (4:4:4), its
// picture data left as it was.
inline std::string jpegClaimingSize(std::string jpeg, unsigned width, unsigned height,
                                    bool fullColour = false) {
    std::size_t at = 2;
    while (at + 9 < jpeg.size() && static_cast<unsigned char>(jpeg[at]) == 0xFF) {
        const auto marker = static_cast<unsigned char>(jpeg[at + 1]);
        if (marker >= 0xC0 && marker <= 0xC2) {
            jpeg[at + 5] = static_cast<char>(height >> 8);
            jpeg[at + 6] = static_cast<char>(height);
            jpeg[at + 7] = static_cast<char>(width >> 8);
            jpeg[at + 8] = static_cast<char>(width);
            const auto components = static_cast<unsigned char>(jpeg[at + 9]);
            for (std::size_t c = 0; fullColour && c < components; ++c) jpeg[at + 11 + 3 * c] = '\x11';
            break;
        }
        at += 2 + (static_cast<unsigned char>(jpeg[at + 2]) << 8 | static_cast<unsigned char>(jpeg[at + 3]));
    }
    return jpeg;
}

// `jpeg` with its last scan repeated until it has `scans` scans, each a
// few bytes: the decoder goes through all blocks of its component for each.
inline std::string jpegWithScans(const std::string& jpeg, int scans) {
    const std::string startOfScan("\xFF\xDA", 2);
    int count = 0;
    std::size_t last = 0;
    for (std::size_t at = jpeg.find(startOfScan); at != std::string::npos;
         at = jpeg.find(startOfScan, at + 2)) {
        ++count;
        last = at;
    }
    const std::string body = jpeg.substr(0, jpeg.size() - 2);  // without the end-of-image marker
    std::string result = body;
    for (int i = count; i < scans; ++i) result += body.substr(last);
    return result + "\xFF\xD9";
}

// A sequential `jpeg` whose first scan codes only its first component:
// the decoder then keeps every coefficient of the picture, as for a
// progressive one. Its scan data no longer fits; only the headers matter.
inline std::string jpegScanningOneComponent(const std::string& jpeg) {
    const std::size_t at = jpeg.find(std::string("\xFF\xDA", 2));
    const std::size_t length =
        static_cast<unsigned char>(jpeg[at + 2]) << 8 | static_cast<unsigned char>(jpeg[at + 3]);
    const std::string header{'\xFF', '\xDA', 0, 8, 1, jpeg[at + 5], jpeg[at + 6], 0, 63, 0};
    return jpeg.substr(0, at) + header + jpeg.substr(at + 2 + length);
}

// `jpeg` with a restart marker and two stray bytes before its other
// segments, which the decoder passes over with a warning, and an APP15
// segment holding the bytes of a frame header of two bytes.
inline std::string jpegWithRestartMarkerFirst(const std::string& jpeg) {
    const std::string prefix(
        "\xFF\xD0\x00\x0A"
        "\xFF\xEF\x00\x0C"
        "abcd\xFF\xC2\x00\x04xy",
        18);
    return jpeg.substr(0, 2) + prefix + jpeg.substr(2);
}

// `value` as four bytes, most significant first, as PNG writes numbers.
inline std::string bigEndian32(unsigned value) {
    return std::string{static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                       static_cast<char>(value >> 8), static_cast<char>(value)};
}

// One PNG chunk of `typeAndData` (its four-letter type, then its data):
// its length before, its CRC after.
inline std::string pngChunk(const std::string& typeAndData) {
    unsigned crc = 0xFFFFFFFFU;
    for (unsigned char byte : typeAndData) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
    }
    return bigEndian32(static_cast<unsigned>(typeAndData.size() - 4)) + typeAndData + bigEndian32(~crc);
}

// A PNG whose header claims `width` x `height` pixels, with no picture data
// behind it: what a decompression bomb shows before it is decoded.
inline std::string pngClaimingSize(unsigned width, unsigned height) {
    return std::string("\x89PNG\r\n\x1A\n", 8) +
           pngChunk("IHDR" + bigEndian32(width) + bigEndian32(height) +
                    std::string("\x08\x02\x00\x00\x00", 5)) +
           pngChunk("IDAT") + pngChunk("IEND");
}

// Qt writes no GIF, so one is put together here: `width` x `height` pixels,
// the left half red and the right half blue. The LZW stream sends each pixel
// as a literal code and a clear code after every two, so the code width
// stays at 3 bits.
inline std::string gifOfHalves(int width, int height) {
    auto le16 = [](int v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; };
    std::string gif = std::string("GIF89a") + le16(width) + le16(height);
    gif += std::string("\x91\x00\x00", 3);                                       // 4-colour global table
    gif += std::string("\xFF\x00\x00\x00\x00\xFF\xFF\xFF\xFF\x00\x00\x00", 12);  // red, blue, white, black
    gif += std::string("\x2C") + le16(0) + le16(0) + le16(width) + le16(height) + std::string(1, '\0');
    gif += '\x02';  // minimum code size

    std::vector<int> codes;
    int sinceClear = 2;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (sinceClear == 2) {
                codes.push_back(4);
                sinceClear = 0;
            }
            codes.push_back(x < width / 2 ? 0 : 1);
            ++sinceClear;
        }
    }
    codes.push_back(5);  // end of information

    std::string packed;
    unsigned bits = 0;
    int count = 0;
    for (int code : codes) {
        bits |= static_cast<unsigned>(code) << count;
        count += 3;
        while (count >= 8) {
            packed += static_cast<char>(bits & 0xFF);
            bits >>= 8;
            count -= 8;
        }
    }
    if (count > 0) packed += static_cast<char>(bits & 0xFF);
    for (std::size_t at = 0; at < packed.size(); at += 255) {
        const std::string block = packed.substr(at, 255);
        gif += static_cast<char>(block.size());
        gif += block;
    }
    gif += std::string("\x00\x3B", 2);
    return gif;
}

}  // namespace sorvane::test
