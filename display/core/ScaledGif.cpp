#include "display/core/ScaledGif.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <gif_lib.h>

#include "display/core/AreaReduction.h"

namespace sorvane {

namespace {

int readFromDevice(GifFileType* gif, GifByteType* into, int length) {
    const qint64 got = static_cast<QIODevice*>(gif->UserData)->read(reinterpret_cast<char*>(into), length);
    return got < 0 ? 0 : static_cast<int>(got);
}

struct GifCloser {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

// The colour that a graphic control block makes transparent, if any.
int transparentColourOf(GifByteType* extension) {
    GraphicsControlBlock control{};
    if (extension == nullptr || DGifExtensionToGCB(extension[0], extension + 1, &control) != GIF_OK)
        return NO_TRANSPARENT_COLOR;
    return control.TransparentColor;
}

// The rows of an interlaced frame come in four passes: every eighth from
// row 0, every eighth from row 4, every fourth from row 2, every second
// from row 1.
std::vector<int> interlacedOrder(int height) {
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(height));
    for (const auto& [first, step] : {std::pair{0, 8}, std::pair{4, 8}, std::pair{2, 4}, std::pair{1, 2}})
        for (int y = first; y < height; y += step) order.push_back(y);
    return order;
}

}  // namespace

std::optional<QImage> decodeGifScaled(QIODevice& file, QSize target) {
    if (!file.seek(0)) return QImage();
    int error = 0;
    const std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&file, readFromDevice, &error));
    if (!gif) return QImage();
    const int width = gif->SWidth;
    const int height = gif->SHeight;
    if (width <= 0 || height <= 0 || target.width() > width || target.height() > height) return std::nullopt;

    int transparent = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &record) != GIF_OK) return QImage();
        if (record == TERMINATE_RECORD_TYPE) return QImage();  // no frame at all
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* extension = nullptr;
            if (DGifGetExtension(gif.get(), &code, &extension) != GIF_OK) return QImage();
            if (code == GRAPHICS_EXT_FUNC_CODE) transparent = transparentColourOf(extension);
            while (extension != nullptr)
                if (DGifGetExtensionNext(gif.get(), &extension) != GIF_OK) return QImage();
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE) return QImage();
        break;
    }

    if (DGifGetImageDesc(gif.get()) != GIF_OK) return QImage();
    const GifImageDesc& frame = gif->Image;
    if (frame.Left != 0 || frame.Top != 0 || frame.Width != width || frame.Height != height)
        return std::nullopt;
    const ColorMapObject* colours = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
    if (colours == nullptr || colours->ColorCount <= 0) return std::nullopt;
    std::vector<std::uint32_t> palette(256, 0xFF000000);
    for (int i = 0; i < colours->ColorCount && i < 256; ++i) {
        const GifColorType& c = colours->Colors[i];
        palette[static_cast<std::size_t>(i)] = 0xFF000000U | (static_cast<std::uint32_t>(c.Red) << 16) |
                                               (static_cast<std::uint32_t>(c.Green) << 8) | c.Blue;
    }
    // Nothing shows through a transparent pixel of the first frame.
    if (transparent >= 0 && transparent < 256) palette[static_cast<std::size_t>(transparent)] = 0;

    const bool interlaced = frame.Interlace;
    AreaReduction reduction(QSize(width, height), target,
                            interlaced ? AreaReduction::RowOrder::Any : AreaReduction::RowOrder::TopToBottom);
    const std::vector<int> order = interlaced ? interlacedOrder(height) : std::vector<int>();
    std::vector<GifPixelType> indices(static_cast<std::size_t>(width));
    std::vector<std::uint32_t> row(static_cast<std::size_t>(width));
    for (int i = 0; i < height; ++i) {
        if (DGifGetLine(gif.get(), indices.data(), width) != GIF_OK) return QImage();
        for (int x = 0; x < width; ++x)
            row[static_cast<std::size_t>(x)] = palette[indices[static_cast<std::size_t>(x)]];
        if (interlaced)
            reduction.addRowAt(order[static_cast<std::size_t>(i)], row.data());
        else
            reduction.addRow(row.data());
    }
    return reduction.result();
}

}  // namespace sorvane
