#pragma once

#include <QFont>

namespace sorvane {

// The main window's font: "ＭＳ ゴシック" where it is installed, else a
// Japanese Gothic monospace font, at a character height of 12 pixels.
[[nodiscard]] QFont mainWindowFont();

}  // namespace sorvane
