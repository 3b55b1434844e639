#pragma once

#include <optional>

#include <QIODevice>
#include <QImage>
#include <QSize>

namespace sorvane {

// An uncompressed BMP of 8 (with its palette), 24 or 32 bits a pixel read
// row by row, wherever its rows lie in the file, into an area reduction to
// `target`: one row and the result are held, whatever its size. The other
// kinds (compressed, bit fields, fewer bits) are left to the Qt reader
// (nullopt); a null image when the file is cut short.
[[nodiscard]] std::optional<QImage> decodeBmpScaled(QIODevice& file, QSize target);

}  // namespace sorvane
