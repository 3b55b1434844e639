#pragma once

#include <optional>
#include <string_view>

#include <QIODevice>
#include <QImage>
#include <QSize>

namespace sorvane {

// Decoders that give a picture at the size it is drawn without ever holding
// it whole, for the formats whose Qt reader decodes all of it first: WebP
// through libwebp's own scaling, fed a piece at a time; TIFF strip by strip
// or row of tiles by row of tiles; GIF and BMP line by line through an
// area reduction. `file` holds the picture from its start; `target` is in
// the stored orientation and no larger than the picture either way. The
// result is Format_ARGB32_Premultiplied at `target`, as stored (no
// orientation applied). A null image when the file fails to decode or a
// read fails (an abandoned decode). nullopt when the format has no such
// decoder or the file is one that Qt's reader still decodes whole: a WebP
// animation; a TIFF stored turned, or of strips or tiles too large; a GIF
// whose screen Qt measures as its first frame, whose first frame is
// interlaced and reaches past the screen or is under five rows high, or
// that has no colour map; a BMP with an info header of another size, or
// run-length codes that run on into the row decoded before, or rows wider
// than 2^20 pixels.
[[nodiscard]] std::optional<QImage> decodeScaledDirectly(std::string_view qtFormat, QIODevice& file,
                                                         QSize target);

}  // namespace sorvane
