#pragma once

#include <optional>

#include <QIODevice>
#include <QImage>
#include <QSize>

namespace sorvane {

// A still WebP decoded by libwebp straight at `target` (its own area
// scaling): only the file's bytes and the result are held. nullopt for an
// animation; a null image when it does not decode.
[[nodiscard]] std::optional<QImage> decodeWebpScaled(QIODevice& file, QSize target);

}  // namespace sorvane
