#include "display/core/ScaledBmp.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "display/core/AreaReduction.h"

namespace sorvane {

namespace {

constexpr int kFileHeaderBytes = 14;
constexpr int kInfoHeaderBytes = 40;
constexpr std::uint32_t kUncompressed = 0;

std::uint32_t littleEndian(const unsigned char* bytes, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
    return value;
}

bool readExactly(QIODevice& file, qint64 at, void* into, qint64 length) {
    return file.seek(at) && file.read(static_cast<char*>(into), length) == length;
}

}  // namespace

std::optional<QImage> decodeBmpScaled(QIODevice& file, QSize target) {
    std::array<unsigned char, kFileHeaderBytes + kInfoHeaderBytes> header{};
    if (!readExactly(file, 0, header.data(), header.size())) return QImage();
    const unsigned char* info = header.data() + kFileHeaderBytes;
    const std::uint32_t pixelsAt = littleEndian(header.data() + 10, 4);
    const std::uint32_t infoSize = littleEndian(info, 4);
    const auto width = static_cast<std::int32_t>(littleEndian(info + 4, 4));
    const auto storedHeight = static_cast<std::int32_t>(littleEndian(info + 8, 4));
    const std::uint32_t bits = littleEndian(info + 14, 2);
    const std::uint32_t compression = littleEndian(info + 16, 4);
    std::uint32_t paletteSize = littleEndian(info + 32, 4);
    // The older, shorter headers and the rest go to the Qt reader.
    if (infoSize < kInfoHeaderBytes || compression != kUncompressed ||
        (bits != 8 && bits != 24 && bits != 32))
        return std::nullopt;
    if (width <= 0 || storedHeight == 0 || storedHeight == INT32_MIN) return std::nullopt;
    const bool topDown = storedHeight < 0;
    const int height = std::abs(storedHeight);
    if (target.width() > width || target.height() > height) return std::nullopt;

    std::vector<std::uint32_t> palette;
    if (bits == 8) {
        if (paletteSize == 0) paletteSize = 256;
        if (paletteSize > 256) return std::nullopt;
        std::vector<unsigned char> quads(static_cast<std::size_t>(paletteSize) * 4);
        if (!readExactly(file, kFileHeaderBytes + infoSize, quads.data(), static_cast<qint64>(quads.size())))
            return QImage();
        for (std::size_t i = 0; i < paletteSize; ++i)
            palette.push_back(0xFF000000U | (std::uint32_t{quads[i * 4 + 2]} << 16) |
                              (std::uint32_t{quads[i * 4 + 1]} << 8) | quads[i * 4]);
    }

    const std::int64_t stride = (static_cast<std::int64_t>(width) * bits + 31) / 32 * 4;
    if (static_cast<std::int64_t>(pixelsAt) + stride * height > file.size()) return QImage();
    AreaReduction reduction(QSize(width, height), target);
    std::vector<unsigned char> stored(static_cast<std::size_t>(stride));
    std::vector<std::uint32_t> row(static_cast<std::size_t>(width));
    const int bytesPerPixel = static_cast<int>(bits / 8);
    for (int y = 0; y < height; ++y) {
        const std::int64_t storedRow = topDown ? y : height - 1 - y;
        if (!readExactly(file, pixelsAt + storedRow * stride, stored.data(), stride)) return QImage();
        for (int x = 0; x < width; ++x) {
            const unsigned char* pixel = &stored[static_cast<std::size_t>(x) * bytesPerPixel];
            if (bits == 8) {
                // An index beyond the palette: whatever Qt makes of it.
                if (*pixel >= palette.size()) return std::nullopt;
                row[static_cast<std::size_t>(x)] = palette[*pixel];
            } else {
                row[static_cast<std::size_t>(x)] =
                    0xFF000000U | (std::uint32_t{pixel[2]} << 16) | (std::uint32_t{pixel[1]} << 8) | pixel[0];
            }
        }
        reduction.addRow(row.data());
    }
    return reduction.result();
}

}  // namespace sorvane
