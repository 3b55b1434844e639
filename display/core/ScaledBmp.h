#pragma once

#include <optional>

#include <QIODevice>
#include <QImage>
#include <QSize>

namespace sorvane {

// A BMP read row by row in the file's order into an area reduction to
// `target`: one row and the result are held, whatever its size. Every kind
// that Qt's reader takes is read as that reader reads it (palettes of 1, 4
// and 8 bits, 16, 24 and 32 bits with or without bit fields, run-length
// coding of 8 and 4 bits, the OS/2 headers); the rest, and run-length codes
// that only the whole picture can follow, are left to it (nullopt). A null
// image when the file is damaged or cut short.
[[nodiscard]] std::optional<QImage> decodeBmpScaled(QIODevice& file, QSize target);

}  // namespace sorvane
