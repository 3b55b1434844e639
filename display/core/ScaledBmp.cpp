#include "display/core/ScaledBmp.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <QRgb>

#include "display/core/AreaReduction.h"

namespace sorvane {

namespace {

constexpr qint64 kFileHeaderBytes = 14;
constexpr int kCoreHeaderBytes = 12;  // OS/2 1.x: 16-bit sizes, 3-byte palette entries
constexpr int kInfoHeaderBytes = 40;
constexpr int kOs2InfoHeaderBytes = 64;
constexpr int kV4HeaderBytes = 108;
constexpr int kV5HeaderBytes = 124;

constexpr std::uint32_t kUncompressed = 0;
constexpr std::uint32_t kRunLength8 = 1;
constexpr std::uint32_t kRunLength4 = 2;
constexpr std::uint32_t kBitFields = 3;

// A row is held whole, with the reduction's place for each of its pixels:
// about 25 bytes a pixel, whatever the file holds (a few run-length codes
// leave a row of any width unwritten, a row of one bit a pixel takes an
// eighth of a byte in the file). Wider ones are left to the Qt reader.
constexpr std::int32_t kMostWidth = 1 << 20;

std::uint32_t littleEndian(const unsigned char* bytes, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
    return value;
}

bool readExactly(QIODevice& file, qint64 at, void* into, qint64 length) {
    return file.seek(at) && file.read(static_cast<char*>(into), length) == length;
}

// One channel of a pixel word as the Qt reader takes it: the mask's bits
// from its lowest set one, times 256 / (the largest value + 1) in integers,
// the low eight bits of that.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t scale = 0;

    // false for a mask whose largest value has no scale (all 32 bits).
    bool set(std::uint32_t bits) {
        mask = bits;
        shift = 0;
        while (bits != 0 && (bits & 1U) == 0) {
            bits >>= 1;
            ++shift;
        }
        if (bits == UINT32_MAX) return false;
        scale = 256U / (bits + 1U);
        return true;
    }
    [[nodiscard]] std::uint32_t of(std::uint32_t word) const {
        return (((word & mask) >> shift) * scale) & 0xFFU;
    }
};

// The stored layout, as read from the headers.
struct Layout {
    int infoSize = 0;
    std::int32_t width = 0;
    std::int32_t storedHeight = 0;
    int bits = 0;
    std::uint32_t compression = kUncompressed;
    std::uint32_t coloursUsed = 0;
    std::array<std::uint32_t, 4> masks{};  // red, green, blue, alpha
    bool alpha = false;
    std::vector<QRgb> palette;
    qint64 pixelsAt = 0;
};

enum class Parse { Taken, LeftToQt, Damaged };

// The kinds of file the Qt reader takes at all: others it refuses.
bool takenKind(int bits, std::uint32_t compression) {
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    return compression == kUncompressed || (bits == 8 && compression == kRunLength8) ||
           (bits == 4 && compression == kRunLength4) ||
           ((bits == 16 || bits == 32) && compression == kBitFields);
}

Parse readLayout(QIODevice& file, Layout& layout) {
    std::array<unsigned char, kFileHeaderBytes + kV5HeaderBytes> header{};
    if (!readExactly(file, 0, header.data(), kFileHeaderBytes + 4)) return Parse::Damaged;
    if (header[0] != 'B' || header[1] != 'M') return Parse::LeftToQt;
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
    if (layout.width <= 0 || layout.storedHeight == 0 || layout.storedHeight == INT32_MIN)
        return Parse::LeftToQt;

    qint64 at = kFileHeaderBytes + infoSize;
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
        if (colours > 256) return Parse::Damaged;
        const int entry = infoSize == kCoreHeaderBytes ? 3 : 4;
        std::array<unsigned char, 256 * 4> entries{};
        const qint64 length = static_cast<qint64>(colours) * entry;
        if (at + length >= file.size() || !readExactly(file, at, entries.data(), length))
            return Parse::Damaged;
        for (std::uint32_t i = 0; i < colours; ++i) {
            const unsigned char* e = &entries[static_cast<std::size_t>(i) * entry];
            layout.palette.push_back(qRgb(e[2], e[1], e[0]));
        }
        at += length;
    }
    // A data offset that points back into the headers is not followed.
    layout.pixelsAt = std::max<qint64>(at, offBits);
    return Parse::Taken;
}

// Pixels of 1, 4 or 8 bits through the palette; an index beyond it is
// transparent, except that a 1-bit picture of one colour has white for 1.
class PaletteColours {
public:
    PaletteColours(const std::vector<QRgb>& palette, int bits) {
        colours_.fill(0);
        std::copy(palette.begin(), palette.end(), colours_.begin());
        if (bits == 1 && palette.size() < 2) colours_[1] = 0xFFFFFFFFU;
    }
    [[nodiscard]] std::uint32_t operator[](unsigned index) const { return colours_[index & 0xFFU]; }

private:
    std::array<std::uint32_t, 256> colours_{};
};

// Words of 16, 24 or 32 bits through their channel masks.
class WordColours {
public:
    // false when a mask has no scale (the Qt reader refuses the file).
    bool set(const Layout& layout) {
        std::array<std::uint32_t, 4> masks = layout.masks;
        if (layout.compression == kUncompressed) {
            masks = layout.bits == 16 ? std::array<std::uint32_t, 4>{0x7C00U, 0x03E0U, 0x001FU, 0}
                                      : std::array<std::uint32_t, 4>{0xFF0000U, 0xFF00U, 0xFFU, masks[3]};
        }
        alpha_ = layout.alpha;
        if (!alpha_) masks[3] = 0;
        for (std::size_t i = 0; i < 4; ++i)
            if (!channels_[i].set(masks[i])) return false;
        return true;
    }
    [[nodiscard]] std::uint32_t operator()(std::uint32_t word) const {
        const QRgb colour = qRgba(
            static_cast<int>(channels_[0].of(word)), static_cast<int>(channels_[1].of(word)),
            static_cast<int>(channels_[2].of(word)), alpha_ ? static_cast<int>(channels_[3].of(word)) : 255);
        return alpha_ ? qPremultiply(colour) : colour;
    }

private:
    std::array<Channel, 4> channels_{};
    bool alpha_ = false;
};

// Rows come in the file's order; a picture stored bottom up is reduced
// upside down and turned back, which is the same area average.
QImage inShownOrder(QImage reduced, bool topDown) {
    if (reduced.isNull() || topDown) return reduced;
    return reduced.mirrored(false, true);
}

std::optional<QImage> decodeUncompressed(QIODevice& file, const Layout& layout, QSize target) {
    const int width = layout.width;
    const int height = std::abs(layout.storedHeight);
    const std::int64_t stride = (static_cast<std::int64_t>(width) * layout.bits + 31) / 32 * 4;
    if (file.size() - layout.pixelsAt < stride || (file.size() - layout.pixelsAt) / stride < height)
        return QImage();
    WordColours words;
    if (layout.bits > 8 && !words.set(layout)) return QImage();
    const PaletteColours colours(layout.palette, layout.bits);

    AreaReduction reduction(QSize(width, height), target);
    std::vector<unsigned char> stored(static_cast<std::size_t>(stride));
    std::vector<std::uint32_t> row(static_cast<std::size_t>(width));
    if (!file.seek(layout.pixelsAt)) return QImage();
    for (int y = 0; y < height; ++y) {
        if (file.read(reinterpret_cast<char*>(stored.data()), stride) != stride) return QImage();
        for (int x = 0; x < width; ++x) {
            const auto i = static_cast<std::size_t>(x);
            std::uint32_t& pixel = row[i];
            switch (layout.bits) {
                case 1:
                    pixel = colours[(stored[i / 8] >> (7 - i % 8)) & 1U];
                    break;
                case 4:
                    pixel = colours[(stored[i / 2] >> (i % 2 == 0 ? 4 : 0)) & 0xFU];
                    break;
                case 8:
                    pixel = colours[stored[i]];
                    break;
                default: {
                    const std::size_t bytes = static_cast<std::size_t>(layout.bits) / 8;
                    pixel = words(littleEndian(&stored[i * bytes], static_cast<int>(bytes)));
                }
            }
        }
        reduction.addRow(row.data());
    }
    return inShownOrder(reduction.result(), layout.storedHeight < 0);
}

// The file's bytes from one place on, a piece at a time.
class ByteReader {
public:
    explicit ByteReader(QIODevice& file) : file_(file), piece_(64 * 1024) {}

    // false at the end of the file or when a read fails.
    bool next(unsigned char& byte) {
        if (at_ == length_) {
            const qint64 got =
                file_.read(reinterpret_cast<char*>(piece_.data()), static_cast<qint64>(piece_.size()));
            if (got <= 0) return false;
            length_ = static_cast<std::size_t>(got);
            at_ = 0;
        }
        byte = piece_[at_++];
        return true;
    }

private:
    QIODevice& file_;
    std::vector<unsigned char> piece_;
    std::size_t at_ = 0;
    std::size_t length_ = 0;
};

// Run-length codes, rows in the file's order, decoded as the Qt reader
// decodes them: the first row stops every run at its end; on the others a
// run that passes the end of its row goes on into the row's padding (to a
// multiple of four pixels) and from there into the row decoded before,
// which only holding the whole picture can follow, so such a file is left
// to the Qt reader. A pixel that no code writes is index 0.
class RunLengthRows {
public:
    RunLengthRows(QIODevice& file, const Layout& layout, QSize target)
        : file_(file),
          width_(layout.width),
          height_(std::abs(layout.storedHeight)),
          padded_((width_ + 3) / 4 * 4),
          colours_(layout.palette, layout.bits),
          reduction_(QSize(width_, height_), target),
          indices_(static_cast<std::size_t>(padded_), 0),
          row_(static_cast<std::size_t>(width_)) {}

    enum class Put { Done, Overflow };

    // `count` pixels at the current place from `index(i)`, the i-th of
    // them.
    template <typename Index>
    Put put(int count, Index index) {
        if (y_ == 0) count = std::min(count, width_ - x_);
        if (x_ + count > padded_) return Put::Overflow;
        for (int i = 0; i < count; ++i)
            indices_[static_cast<std::size_t>(x_ + i)] = static_cast<unsigned char>(index(i));
        x_ += count;
        return Put::Done;
    }
    // How many of `count` pixels the next put takes, for the bytes that an
    // absolute run of them then reads.
    [[nodiscard]] int taken(int count) const { return y_ == 0 ? std::min(count, width_ - x_) : count; }

    void endOfLine() {
        finishRowsTo(y_ + 1);
        x_ = 0;
    }
    void delta(int right, int up) {
        x_ = std::min(x_ + right, width_ - 1);
        const int y = std::min(y_ + up, height_ - 1);
        if (y != y_) finishRowsTo(y);
    }
    [[nodiscard]] bool allRows() const { return y_ >= height_; }
    // Whether a read of the file failed while rows were finished.
    [[nodiscard]] bool abandoned() const { return abandoned_; }
    QImage finish(bool topDown) {
        finishRowsTo(height_);
        return abandoned_ ? QImage() : inShownOrder(reduction_.result(), topDown);
    }

private:
    // The current row into the reduction, and the rows up to `y` that no
    // code reached. A few codes can leave many rows to finish without a
    // read, so the file is asked from time to time whether the decode is
    // still wanted (its reads fail once it is not).
    void finishRowsTo(int y) {
        constexpr int kRowsBetweenReads = 256;
        while (y_ < y && y_ < height_ && !abandoned_) {
            char byte = 0;
            if (++rowsWithoutRead_ == kRowsBetweenReads) {
                rowsWithoutRead_ = 0;
                abandoned_ = file_.peek(&byte, 1) < 0;
            }
            for (int x = 0; x < width_; ++x)
                row_[static_cast<std::size_t>(x)] = colours_[indices_[static_cast<std::size_t>(x)]];
            reduction_.addRow(row_.data());
            std::fill(indices_.begin(), indices_.end(), 0);
            ++y_;
        }
    }

    QIODevice& file_;
    int width_;
    int height_;
    int padded_;
    PaletteColours colours_;
    AreaReduction reduction_;
    std::vector<unsigned char> indices_;
    std::vector<std::uint32_t> row_;
    int x_ = 0;
    int y_ = 0;
    int rowsWithoutRead_ = 0;
    bool abandoned_ = false;
};

std::optional<QImage> decodeRunLength(QIODevice& file, const Layout& layout, QSize target) {
    if (layout.pixelsAt >= file.size() || !file.seek(layout.pixelsAt)) return QImage();
    const bool fourBits = layout.compression == kRunLength4;
    RunLengthRows rows(file, layout, target);
    ByteReader in(file);
    unsigned char count = 0;
    unsigned char code = 0;
    // Data that ends before the end of the bitmap is a file cut short.
    while (!rows.allRows()) {
        if (!in.next(count) || !in.next(code)) return QImage();
        RunLengthRows::Put put = RunLengthRows::Put::Done;
        if (count > 0) {  // `count` pixels of one index, or of two by turns
            put = rows.put(count,
                           [&](int i) { return fourBits ? (i % 2 == 0 ? code >> 4 : code & 0xF) : code; });
        } else if (code == 0) {
            rows.endOfLine();
        } else if (code == 1) {
            break;
        } else if (code == 2) {
            unsigned char right = 0;
            unsigned char up = 0;
            if (!in.next(right) || !in.next(up)) return QImage();
            rows.delta(right, up);
        } else {  // `code` pixels as they are, to a multiple of two bytes
            const int pixels = rows.taken(code);
            const int bytes = fourBits ? (pixels + 1) / 2 : pixels;
            std::vector<unsigned char> data(static_cast<std::size_t>(bytes));
            for (unsigned char& byte : data)
                if (!in.next(byte)) return QImage();
            if (bytes % 2 == 1 && !in.next(count)) return QImage();
            put = rows.put(pixels, [&](int i) {
                const unsigned char byte = data[static_cast<std::size_t>(fourBits ? i / 2 : i)];
                return fourBits ? (i % 2 == 0 ? byte >> 4 : byte & 0xF) : byte;
            });
        }
        if (put == RunLengthRows::Put::Overflow) return std::nullopt;
        if (rows.abandoned()) return QImage();
    }
    return rows.finish(layout.storedHeight < 0);
}

}  // namespace

std::optional<QImage> decodeBmpScaled(QIODevice& file, QSize target) {
    Layout layout;
    const Parse parse = readLayout(file, layout);
    if (parse == Parse::Damaged) return QImage();
    if (parse == Parse::LeftToQt) return std::nullopt;
    if (target.width() > layout.width || target.height() > std::abs(layout.storedHeight) ||
        layout.width > kMostWidth)
        return std::nullopt;
    if (layout.compression == kRunLength8 || layout.compression == kRunLength4)
        return decodeRunLength(file, layout, target);
    return decodeUncompressed(file, layout, target);
}

}  // namespace sorvane
