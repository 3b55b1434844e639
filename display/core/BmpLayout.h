#pragma once

// The headers of a BMP file and the colours of its pixels, read as Qt's
// reader reads them, for the program's own BMP reader.

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include <QIODevice>
#include <QImage>
#include <QRgb>

namespace sorvane::bmp {

inline constexpr std::uint32_t kUncompressed = 0;
inline constexpr std::uint32_t kRunLength8 = 1;
inline constexpr std::uint32_t kRunLength4 = 2;
inline constexpr std::uint32_t kBitFields = 3;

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

// The layout of `file`, its palette read. Damaged when the file ends first;
// LeftToQt for what Qt's reader refuses, or reads in a way of its own (info
// headers of other sizes).
[[nodiscard]] Parse readLayout(QIODevice& file, Layout& layout);

// The `count` bytes at `bytes` as a number, the lowest first.
[[nodiscard]] std::uint32_t littleEndian(const unsigned char* bytes, int count);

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
    bool set(const Layout& layout);
    [[nodiscard]] std::uint32_t operator()(std::uint32_t word) const;

private:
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

    std::array<Channel, 4> channels_{};
    bool alpha_ = false;
};

// Rows come in the file's order; a picture stored bottom up is reduced
// upside down and turned back, which is the same area average.
[[nodiscard]] QImage inShownOrder(QImage reduced, bool topDown);

}  // namespace sorvane::bmp
