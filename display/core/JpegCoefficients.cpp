/*
 * Walks the segments of a JPEG from just after its first marker, jumping from length to length,
 * until a frame header, scan data, the end or a malformed segment stops it. Only a progressive
 * frame header has its body read and handed to coefficientBytes, which sums the blocks of its
 * components. Every other outcome gives 0.
 */
#include "display/core/JpegCoefficients.h"

#include <algorithm>
#include <cstdint>

#include <QByteArray>

namespace sorvane {

namespace {

constexpr int kMaxSegments = 1000;

std::uint8_t byteAt(const QByteArray& bytes, int at) { return static_cast<std::uint8_t>(bytes[at]); }

int bigEndian16(const QByteArray& bytes, int at) { return byteAt(bytes, at) << 8 | byteAt(bytes, at + 1); }

// C4, C8 and CC lie in this range without being frame headers: Huffman tables, a reserved code and
// arithmetic conditioning.
bool isFrameHeader(std::uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool isProgressive(std::uint8_t marker) {
    return marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
}

// Eight by eight blocks of 64 coefficients of two bytes, for each component
// at its share of the picture's size.
long long coefficientBytes(const QByteArray& frame) {
    const long long height = bigEndian16(frame, 1);
    const long long width = bigEndian16(frame, 3);
    const int components = byteAt(frame, 5);
    if (frame.size() < 6 + 3 * components) return 0;
    int maxH = 1;
    int maxV = 1;
    for (int c = 0; c < components; ++c) {
        maxH = std::max(maxH, byteAt(frame, 7 + 3 * c) >> 4);
        maxV = std::max(maxV, byteAt(frame, 7 + 3 * c) & 0x0F);
    }
    long long bytes = 0;
    for (int c = 0; c < components; ++c) {
        const int h = std::max(1, byteAt(frame, 7 + 3 * c) >> 4);
        const int v = std::max(1, byteAt(frame, 7 + 3 * c) & 0x0F);
        // Rounded up to whole blocks: at width 100 with maxH 2, a component with h 1 gets 115 / 16
        // = 7 columns and one with h 2 gets 215 / 16 = 13.
        const long long columns = (width * h + 8LL * maxH - 1) / (8LL * maxH);
        const long long rows = (height * v + 8LL * maxV - 1) / (8LL * maxV);
        bytes += columns * rows * 64 * 2;
    }
    return bytes;
}

}  // namespace

long long progressiveJpegCoefficientBytes(QIODevice& file) {
    const qint64 start = file.pos();
    long long result = 0;
    qint64 at = 2;  // after the start-of-image marker
    for (int segment = 0; segment < kMaxSegments && file.seek(at); ++segment) {
        const QByteArray head = file.read(4);
        if (head.size() < 4 || byteAt(head, 0) != 0xFF) break;
        const std::uint8_t marker = byteAt(head, 1);
        if (marker == 0xFF) {  // a fill byte before the marker
            ++at;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) break;  // scan data or end: no frame header before it
        const int length = bigEndian16(head, 2);
        if (length < 2) break;
        if (isFrameHeader(marker)) {
            if (isProgressive(marker)) result = coefficientBytes(file.read(length - 2));
            break;
        }
        // The length counts its own two bytes but not the marker's: a segment at 2 of length 16
        // puts the next at 20.
        at += 2 + length;
    }
    file.seek(start);
    return result;
}

}  // namespace sorvane
