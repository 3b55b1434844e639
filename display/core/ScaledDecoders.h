#pragma once

#include <optional>
#include <string_view>

#include <QIODevice>
#include <QImage>
#include <QSize>

namespace sorvane {

// Decoders that give a picture at the size it is drawn without ever holding
// it whole, for the formats whose Qt reader decodes all of it first: WebP
// through libwebp's own scaling, TIFF strip by strip, GIF and BMP line by
// line through an area reduction. `file` holds the picture from its start; `target` is in the
// stored orientation and no larger than the picture either way. The result
// is Format_ARGB32_Premultiplied at `target`, as stored (no orientation
// applied). nullopt when the format has no such decoder or the file is not
// one it takes (an animation, a turned TIFF, a GIF frame that
// does not fill its screen): the Qt reader then
// decodes it; a null image when the file fails to decode.
[[nodiscard]] std::optional<QImage> decodeScaledDirectly(std::string_view qtFormat, QIODevice& file,
                                                         QSize target);

}  // namespace sorvane
