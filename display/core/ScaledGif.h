#pragma once

#include <optional>

#include <QIODevice>
#include <QImage>
#include <QSize>

namespace sorvane {

// The first frame of a GIF read line by line through giflib into an area
// reduction to `target`: one line and the result are held, whatever size
// the file declares (an interlaced frame: a sum for each pixel of the
// result). Only a first frame that fills the whole logical screen is taken;
// for the others (nullopt) the Qt reader composes the frame as before. A
// null image when the file does not decode.
[[nodiscard]] std::optional<QImage> decodeGifScaled(QIODevice& file, QSize target);

}  // namespace sorvane
