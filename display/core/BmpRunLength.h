#pragma once

#include <optional>

#include <QIODevice>
#include <QImage>
#include <QSize>

#include "display/core/BmpLayout.h"

namespace sorvane::bmp {

// The run-length coded pixels of `layout` (8 or 4 bits) into an area
// reduction to `target`, a row at a time. nullopt for codes that only the
// whole picture can follow; a null image when the file is cut short or a
// read fails.
[[nodiscard]] std::optional<QImage> decodeRunLength(QIODevice& file, const Layout& layout, QSize target);

}  // namespace sorvane::bmp
