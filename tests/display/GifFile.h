#pragma once

// GIFs written with giflib for the decoder tests.

#include <string>
#include <utility>
#include <vector>

#include <QImage>
#include <QPoint>
#include <QRect>

#include <gif_lib.h>

namespace sorvane::test {

// What a GIF writer makes of `image`: its colours taken to a 6 x 6 x 6
// cube, one frame at `frame` on a screen of the picture's size (the parts
// of the frame beyond the picture index 0); with `transparent`, palette
// entry 0 is transparent; `background` is the screen's background index;
// with `localMap` the frame carries the cube instead of the screen.
struct GifShape {
    QRect frame;  // empty: the whole screen
    bool interlaced = false;
    bool transparent = false;
    int background = 0;
    bool localMap = false;
};

inline std::string gifOf(const QImage& image, GifShape shape = {}) {
    std::string bytes;
    auto write = [](GifFileType* gif, const GifByteType* data, int length) {
        static_cast<std::string*>(gif->UserData)
            ->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
        return length;
    };
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, write, &error);
    if (gif == nullptr) return {};
    ColorMapObject* cube = GifMakeMapObject(256, nullptr);
    for (int i = 0; i < 216; ++i)
        cube->Colors[i] =
            GifColorType{static_cast<GifByteType>(i / 36 * 51), static_cast<GifByteType>(i / 6 % 6 * 51),
                         static_cast<GifByteType>(i % 6 * 51)};
    const QRect frame = shape.frame.isEmpty() ? image.rect() : shape.frame;
    bool written = EGifPutScreenDesc(gif, image.width(), image.height(), 8, shape.background,
                                     shape.localMap ? nullptr : cube) == GIF_OK;
    if (shape.transparent) {
        GraphicsControlBlock control{};
        control.TransparentColor = 0;
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        written = written && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK;
    }
    written = written && EGifPutImageDesc(gif, frame.x(), frame.y(), frame.width(), frame.height(),
                                          shape.interlaced, shape.localMap ? cube : nullptr) == GIF_OK;
    std::vector<int> order;
    if (shape.interlaced) {
        for (auto [first, step] : {std::pair{0, 8}, std::pair{4, 8}, std::pair{2, 4}, std::pair{1, 2}})
            for (int y = first; y < frame.height(); y += step) order.push_back(y);
    } else {
        for (int y = 0; y < frame.height(); ++y) order.push_back(y);
    }
    std::vector<GifPixelType> line(static_cast<std::size_t>(frame.width()));
    for (int y : order) {
        for (int x = 0; x < frame.width(); ++x) {
            const QPoint at(frame.x() + x, frame.y() + y);
            const QRgb pixel = image.rect().contains(at) ? image.pixel(at) : qRgb(0, 0, 0);
            auto level = [](int value) { return (value + 25) / 51; };
            line[static_cast<std::size_t>(x)] = static_cast<GifPixelType>(
                level(qRed(pixel)) * 36 + level(qGreen(pixel)) * 6 + level(qBlue(pixel)));
        }
        written = written && EGifPutLine(gif, line.data(), frame.width()) == GIF_OK;
    }
    GifFreeMapObject(cube);
    written = EGifCloseFile(gif, &error) == GIF_OK && written;
    return written ? bytes : std::string();
}

}  // namespace sorvane::test
