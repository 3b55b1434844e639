#include "display/core/ScaledGif.h"

#include <cstdint>
#include <memory>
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

// Whether a graphic control block asks for a transparent colour.
bool hasTransparency(GifByteType* extension) {
    GraphicsControlBlock control{};
    return extension != nullptr && DGifExtensionToGCB(extension[0], extension + 1, &control) == GIF_OK &&
           control.TransparentColor != NO_TRANSPARENT_COLOR;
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

    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &record) != GIF_OK) return QImage();
        if (record == TERMINATE_RECORD_TYPE) return QImage();  // no frame at all
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* extension = nullptr;
            if (DGifGetExtension(gif.get(), &code, &extension) != GIF_OK) return QImage();
            if (code == GRAPHICS_EXT_FUNC_CODE && hasTransparency(extension)) return std::nullopt;
            while (extension != nullptr)
                if (DGifGetExtensionNext(gif.get(), &extension) != GIF_OK) return QImage();
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE) return QImage();
        break;
    }

    if (DGifGetImageDesc(gif.get()) != GIF_OK) return QImage();
    const GifImageDesc& frame = gif->Image;
    if (frame.Left != 0 || frame.Top != 0 || frame.Width != width || frame.Height != height ||
        frame.Interlace)
        return std::nullopt;
    const ColorMapObject* colours = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
    if (colours == nullptr || colours->ColorCount <= 0) return std::nullopt;
    std::vector<std::uint32_t> palette(256, 0xFF000000);
    for (int i = 0; i < colours->ColorCount && i < 256; ++i) {
        const GifColorType& c = colours->Colors[i];
        palette[static_cast<std::size_t>(i)] = 0xFF000000U | (static_cast<std::uint32_t>(c.Red) << 16) |
                                               (static_cast<std::uint32_t>(c.Green) << 8) | c.Blue;
    }

    AreaReduction reduction(QSize(width, height), target);
    std::vector<GifPixelType> indices(static_cast<std::size_t>(width));
    std::vector<std::uint32_t> row(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        if (DGifGetLine(gif.get(), indices.data(), width) != GIF_OK) return QImage();
        for (int x = 0; x < width; ++x)
            row[static_cast<std::size_t>(x)] = palette[indices[static_cast<std::size_t>(x)]];
        reduction.addRow(row.data());
    }
    return reduction.result();
}

}  // namespace sorvane
