#pragma once

#include <optional>

#include <QIODevice>
#include <QImage>
#include <QSize>

namespace sorvane {

// The first frame of a GIF read line by line through giflib into an area
// reduction to `target`: one line and the result are held, whatever size
// the file declares (an interlaced frame: a sum for each pixel of the
// result). A frame that does not fill its logical screen is shown on what
// Qt's reader puts around it, and cut to the screen as it cuts it. Left to
// the Qt reader (nullopt): a screen that it measures as the frame, and
// interlaced frames that it lays out in its own way. A null image when the
// file does not decode.
[[nodiscard]] std::optional<QImage> decodeGifScaled(QIODevice& file, QSize target);

}  // namespace sorvane
