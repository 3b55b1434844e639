#include "display/core/ScaledGif.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <QRect>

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

// The colours of the first frame as Qt's reader gives them: an index
// beyond the frame's colour map is white, or transparent once the frame
// has a transparent index; so is the transparent index itself. A frame
// that does not fill its screen lies on the transparent colour if it has
// one, otherwise on the screen's background colour, or on black when the
// file has no screen colour map.
class FrameColours {
public:
    FrameColours(const ColorMapObject& colours, const ColorMapObject* screen, int background, int transparent)
        : translucent_(transparent >= 0 && transparent < 256) {
        colours_.fill(shown(kBeyondTheMap));
        for (int i = 0; i < colours.ColorCount && i < 256; ++i)
            colours_[static_cast<std::size_t>(i)] = shown(rgbOf(colours.Colors[i]));
        if (translucent_) {
            colours_[static_cast<std::size_t>(transparent)] = 0;
            outside_ = 0;
        } else if (screen != nullptr) {
            outside_ =
                shown(background < screen->ColorCount ? rgbOf(screen->Colors[background]) : kBeyondTheMap);
        } else {
            outside_ = 0xFF000000U;
        }
    }
    [[nodiscard]] std::uint32_t operator[](GifPixelType index) const { return colours_[index]; }
    [[nodiscard]] std::uint32_t outside() const { return outside_; }

private:
    static constexpr std::uint32_t kBeyondTheMap = 0x00FFFFFFU;
    static std::uint32_t rgbOf(const GifColorType& c) {
        return 0xFF000000U | (static_cast<std::uint32_t>(c.Red) << 16) |
               (static_cast<std::uint32_t>(c.Green) << 8) | c.Blue;
    }
    // Opaque without a transparent index, premultiplied with one.
    [[nodiscard]] std::uint32_t shown(std::uint32_t argb) const {
        if (!translucent_) return argb | 0xFF000000U;
        return (argb >> 24) == 0 ? 0 : argb;
    }

    bool translucent_;
    std::array<std::uint32_t, 256> colours_{};
    std::uint32_t outside_ = 0;
};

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
    // The Qt reader measures a screen far larger than its first frame as
    // the frame, and then decodes it at a size of its own.
    if (width / 10 > std::max(frame.Width, 200) || height / 10 > std::max(frame.Height, 200))
        return std::nullopt;
    const ColorMapObject* colours = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
    if (colours == nullptr || colours->ColorCount <= 0) return std::nullopt;
    // The part of the frame on the screen; the Qt reader drops the rest.
    const QRect shown = QRect(frame.Left, frame.Top, frame.Width, frame.Height) & QRect(0, 0, width, height);
    const bool interlaced = frame.Interlace;
    // Qt's reader lays the passes of an interlaced frame out by the rows
    // that show, in its own way for fewer than five of them.
    if (interlaced && (frame.Top + frame.Height > height || frame.Height < 5)) return std::nullopt;

    const FrameColours palette(*colours, gif->SColorMap, gif->SBackGroundColor, transparent);
    const bool fills = frame.Left != 0 || frame.Top != 0 || frame.Width < width || frame.Height < height;
    const std::uint32_t outside = fills ? palette.outside() : 0;
    AreaReduction reduction(QSize(width, height), target,
                            interlaced ? AreaReduction::RowOrder::Any : AreaReduction::RowOrder::TopToBottom);
    std::vector<std::uint32_t> row(static_cast<std::size_t>(width), outside);
    auto addOutsideRows = [&](int from, int to) {
        std::fill(row.begin(), row.end(), outside);
        for (int y = from; y < to; ++y) {
            if (interlaced)
                reduction.addRowAt(y, row.data());
            else
                reduction.addRow(row.data());
        }
    };
    addOutsideRows(0, shown.isEmpty() ? 0 : shown.top());
    const std::vector<int> order = interlaced ? interlacedOrder(frame.Height) : std::vector<int>();
    std::vector<GifPixelType> indices(static_cast<std::size_t>(frame.Width));
    std::fill(row.begin(), row.end(), outside);
    for (int i = 0; i < frame.Height; ++i) {
        if (DGifGetLine(gif.get(), indices.data(), frame.Width) != GIF_OK) return QImage();
        const int y = frame.Top + (interlaced ? order[static_cast<std::size_t>(i)] : i);
        if (shown.isEmpty() || y >= shown.bottom() + 1) continue;
        for (int x = shown.left(); x <= shown.right(); ++x)
            row[static_cast<std::size_t>(x)] = palette[indices[static_cast<std::size_t>(x - frame.Left)]];
        if (interlaced)
            reduction.addRowAt(y, row.data());
        else
            reduction.addRow(row.data());
    }
    addOutsideRows(shown.isEmpty() ? 0 : shown.bottom() + 1, height);
    return reduction.result();
}

}  // namespace sorvane
