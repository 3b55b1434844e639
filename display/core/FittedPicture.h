#pragma once

#include <atomic>

#include <QImage>
#include <QSize>
#include <QSizeF>

#include "platform/ReadOnlyFile.h"

namespace sorvane {

// A picture file decoded for a pane of a given size, ready to be drawn: the
// decoding half of composing the preview, which may run on any thread,
// apart from the drawing half, which is quick.
struct FittedPicture {
    // False when the file is no raster picture or did not decode: the pane
    // is white.
    bool drawn = false;
    // At its own size, pixel for pixel; else scaled to cover `size`.
    bool natural = false;
    QImage image;
    QSizeF size;
    // The whole upright picture's size in pixels; empty unless drawn.
    QSize pictureSize;

    [[nodiscard]] qsizetype bytes() const { return image.sizeInBytes(); }
};

class RasterPicture;

// The picture of `picture` (loaded, raster or not) for a pane of `pane`
// pixels composed in a buffer of `buffer` pixels, by the fit rule.
[[nodiscard]] FittedPicture fitPicture(const RasterPicture& picture, QSize pane, QSize buffer);
// The picture of `picture` at its own size, only the part within a buffer of
// `buffer` pixels.
[[nodiscard]] FittedPicture ownSizePicture(const RasterPicture& picture, QSize buffer);

// Decodes the open `file` (taken and closed) for a pane of `pane`
// pixels composed in a buffer of `buffer` pixels, by the fit rule. Once
// `*abandon` is set the file's reads fail and what comes back must not be
// used.
[[nodiscard]] FittedPicture decodeFitted(platform::ReadOnlyFile file, QSize pane, QSize buffer,
                                         const std::atomic<bool>* abandon = nullptr);

// Decodes the open `file` (taken and closed) at its own size, only
// the part within a buffer of `buffer` pixels.
[[nodiscard]] FittedPicture decodeOwnSize(platform::ReadOnlyFile file, QSize buffer,
                                          const std::atomic<bool>* abandon = nullptr);

// Fills the rectangle (0, 0, pane) of `buffer` white, as far as the buffer
// reaches, and draws `picture` over it with its top-left corner at (0, 0).
void drawFitted(QImage& buffer, QSize pane, const FittedPicture& picture);

}  // namespace sorvane
