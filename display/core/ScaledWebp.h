#pragma once

#include <optional>

#include <QIODevice>
#include <QImage>
#include <QSize>

namespace sorvane {

// A still WebP decoded by libwebp straight at `target` (its own area
// scaling), fed from `file` a piece at a time: a piece of the file, what
// libwebp keeps of it and the result are held, and a read that fails stops
// the decode at the next piece. nullopt for an animation; a null image when
// it does not decode or a read fails.
[[nodiscard]] std::optional<QImage> decodeWebpScaled(QIODevice& file, QSize target);

}  // namespace sorvane
