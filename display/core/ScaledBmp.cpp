#include "display/core/ScaledBmp.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "display/core/AreaReduction.h"
#include "display/core/BmpLayout.h"
#include "display/core/BmpRunLength.h"

namespace sorvane {

namespace {

using bmp::Layout;
using bmp::littleEndian;
using bmp::PaletteColours;
using bmp::WordColours;

// A row is held whole, with the reduction's place for each of its pixels:
// about 25 bytes a pixel, whatever the file holds (a few run-length codes
// leave a row of any width unwritten, a row of one bit a pixel takes an
// eighth of a byte in the file). Wider ones are left to the Qt reader.
constexpr std::int32_t kMostWidth = 1 << 20;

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
    return bmp::inShownOrder(reduction.result(), layout.storedHeight < 0);
}

}  // namespace

std::optional<QImage> decodeBmpScaled(QIODevice& file, QSize target) {
    Layout layout;
    const bmp::Parse parse = bmp::readLayout(file, layout);
    if (parse == bmp::Parse::Damaged) return QImage();
    if (parse == bmp::Parse::LeftToQt) return std::nullopt;
    if (target.width() > layout.width || target.height() > std::abs(layout.storedHeight) ||
        layout.width > kMostWidth)
        return std::nullopt;
    if (layout.compression == bmp::kRunLength8 || layout.compression == bmp::kRunLength4)
        return bmp::decodeRunLength(file, layout, target);
    return decodeUncompressed(file, layout, target);
}

}  // namespace sorvane
