/*
 * Reads a BMP file's headers into a Layout, turns pixel words into colours and puts bottom-up
 * pictures upright. readLayout goes through headers, masks and palette in file order, and its
 * result tells whether the layout can be used, the file is damaged or the kind is left to Qt's
 * reader. WordColours must be set from a finished Layout before it is called on pixel words, since
 * the masks it uses depend on the compression and bit depth found there.
 */
#include "display/core/BmpLayout.h"

#include <algorithm>
#include <climits>

namespace sorvane::bmp {

namespace {

constexpr qint64 kFileHeaderBytes = 14;
constexpr int kCoreHeaderBytes = 12;  // OS/2 1.x: 16-bit sizes, 3-byte palette entries
constexpr int kInfoHeaderBytes = 40;
constexpr int kOs2InfoHeaderBytes = 64;
constexpr int kV4HeaderBytes = 108;
constexpr int kV5HeaderBytes = 124;

bool readExactly(QIODevice& file, qint64 at, void* into, qint64 length) {
    return file.seek(at) && file.read(static_cast<char*>(into), length) == length;
}

// The kinds of file the Qt reader takes at all: others it refuses.
bool takenKind(int bits, std::uint32_t compression) {
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    return compression == kUncompressed || (bits == 8 && compression == kRunLength8) ||
           (bits == 4 && compression == kRunLength4) ||
           ((bits == 16 || bits == 32) && compression == kBitFields);
}

}  // namespace

// Built from the last byte down: the bytes 0x36 0x04 give 0x0436, which is 1078.
std::uint32_t littleEndian(const unsigned char* bytes, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
    return value;
}

// The layout must come in fresh: palette entries are appended, and fields a header lacks keep
// their defaults, so a 12-byte header means uncompressed with a full palette.
Parse readLayout(QIODevice& file, Layout& layout) {
    std::array<unsigned char, kFileHeaderBytes + kV5HeaderBytes> header{};
    if (!readExactly(file, 0, header.data(), kFileHeaderBytes + 4)) return Parse::Damaged;
    if (header[0] != 'B' || header[1] != 'M') return Parse::LeftToQt;
    // Signed, so an offset of 2 GiB or more turns negative and loses to the end of the headers in
    // the final maximum.
    const auto offBits = static_cast<std::int32_t>(littleEndian(header.data() + 10, 4));
    unsigned char* info = header.data() + kFileHeaderBytes;
    const std::uint32_t infoSize = littleEndian(info, 4);
    if (infoSize != kCoreHeaderBytes && infoSize != kInfoHeaderBytes && infoSize != kOs2InfoHeaderBytes &&
        infoSize != kV4HeaderBytes && infoSize != kV5HeaderBytes)
        return Parse::LeftToQt;
    layout.infoSize = static_cast<int>(infoSize);
    if (!readExactly(file, kFileHeaderBytes, info, infoSize)) return Parse::Damaged;
    std::uint32_t planes = 0;
    if (infoSize == kCoreHeaderBytes) {
        layout.width = static_cast<std::int16_t>(littleEndian(info + 4, 2));
        layout.storedHeight = static_cast<std::int16_t>(littleEndian(info + 6, 2));
        planes = littleEndian(info + 8, 2);
        layout.bits = static_cast<int>(littleEndian(info + 10, 2));
    } else {
        layout.width = static_cast<std::int32_t>(littleEndian(info + 4, 4));
        layout.storedHeight = static_cast<std::int32_t>(littleEndian(info + 8, 4));
        planes = littleEndian(info + 12, 2);
        layout.bits = static_cast<int>(littleEndian(info + 14, 2));
        layout.compression = littleEndian(info + 16, 4);
        layout.coloursUsed = littleEndian(info + 32, 4);
    }
    if (planes != 1 || !takenKind(layout.bits, layout.compression)) return Parse::LeftToQt;
    // A negative height means rows stored top down. INT32_MIN is refused because its absolute
    // value does not fit an int.
    if (layout.width <= 0 || layout.storedHeight == 0 || layout.storedHeight == INT32_MIN)
        return Parse::LeftToQt;

    qint64 at = kFileHeaderBytes + infoSize;
    // Headers of 108 bytes or more hold four masks inside, whatever the compression; with shorter
    // ones, bit fields have three masks after the header, which move the pixel data on by 12
    // bytes.
    if (infoSize >= kV4HeaderBytes) {
        for (int i = 0; i < 4; ++i)
            layout.masks[static_cast<std::size_t>(i)] = littleEndian(info + 40 + 4 * i, 4);
    } else if (layout.compression == kBitFields) {
        std::array<unsigned char, 12> masks{};
        if (!readExactly(file, at, masks.data(), masks.size())) return Parse::Damaged;
        for (int i = 0; i < 3; ++i)
            layout.masks[static_cast<std::size_t>(i)] = littleEndian(&masks[4 * i], 4);
        at += 12;
    }
    // An alpha mask counts for bit fields, and for 32 uncompressed bits
    // only as the top byte.
    layout.alpha =
        layout.masks[3] != 0 &&
        (layout.compression == kBitFields ||
         (layout.compression == kUncompressed && layout.bits == 32 && layout.masks[3] == 0xFF000000U));

    if (layout.bits <= 8) {
        // As many colours as the header claims, wherever they then reach
        // to; the file must go on after them.
        const std::uint32_t colours = layout.coloursUsed != 0 ? layout.coloursUsed : 1U << layout.bits;
        // Bounds both the entries buffer and the 256-colour table the palette is later copied
        // into. With no count given, 4 bits mean 16 colours, which at 4 bytes each take 64 bytes.
        if (colours > 256) return Parse::Damaged;
        const int entry = infoSize == kCoreHeaderBytes ? 3 : 4;
        std::array<unsigned char, 256 * 4> entries{};
        const qint64 length = static_cast<qint64>(colours) * entry;
        if (at + length >= file.size() || !readExactly(file, at, entries.data(), length))
            return Parse::Damaged;
        for (std::uint32_t i = 0; i < colours; ++i) {
            const unsigned char* e = &entries[static_cast<std::size_t>(i) * entry];
            // Entries are stored blue first.
            layout.palette.push_back(qRgb(e[2], e[1], e[0]));
        }
        at += length;
    }
    // A data offset that points back into the headers is not followed.
    layout.pixelsAt = std::max<qint64>(at, offBits);
    return Parse::Taken;
}

bool WordColours::set(const Layout& layout) {
    std::array<std::uint32_t, 4> masks = layout.masks;
    if (layout.compression == kUncompressed) {
        // Uncompressed words have fixed masks: 16 bits hold five per channel, so a full red of 31
        // under 0x7C00 is scaled by 256 / 32 = 8 to 248.
        masks = layout.bits == 16 ? std::array<std::uint32_t, 4>{0x7C00U, 0x03E0U, 0x001FU, 0}
                                  : std::array<std::uint32_t, 4>{0xFF0000U, 0xFF00U, 0xFFU, masks[3]};
    }
    alpha_ = layout.alpha;
    // An alpha mask that does not count is cleared, so it cannot make the set fail.
    if (!alpha_) masks[3] = 0;
    for (std::size_t i = 0; i < 4; ++i)
        if (!channels_[i].set(masks[i])) return false;
    return true;
}

std::uint32_t WordColours::operator()(std::uint32_t word) const {
    const QRgb colour = qRgba(
        static_cast<int>(channels_[0].of(word)), static_cast<int>(channels_[1].of(word)),
        static_cast<int>(channels_[2].of(word)), alpha_ ? static_cast<int>(channels_[3].of(word)) : 255);
    // Premultiplied, as the area reduction takes its pixels: red 255 at alpha 128 becomes 128.
    // Opaque colours are the same either way.
    return alpha_ ? qPremultiply(colour) : colour;
}

QImage inShownOrder(QImage reduced, bool topDown) {
    if (reduced.isNull() || topDown) return reduced;
    return reduced.mirrored(false, true);
}

}  // namespace sorvane::bmp
