#pragma once

#include <optional>

#include <QIODevice>
#include <QImage>
#include <QSize>

namespace sorvane {

// The first picture of a TIFF read strip by strip (or one row of tiles at a
// time) through libtiff's RGBA interface into an area reduction to
// `target`: one strip or band and the result are held, whatever the
// picture's size. nullopt for what it leaves to the Qt reader: pictures
// stored turned or mirrored; a null image when it does not decode.
[[nodiscard]] std::optional<QImage> decodeTiffScaled(QIODevice& file, QSize target);

}  // namespace sorvane
