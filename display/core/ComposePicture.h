#pragma once

#include <string>

#include <QImage>
#include <QSize>

namespace sorvane {

// Composing a pane in its off-screen buffer. Each call fills the pane's
// rectangle (0, 0, pane) of `buffer` white, as far as the buffer reaches,
// and draws the picture file at `path` over it, its top-left corner at
// (0, 0), if it is a raster picture; anything else leaves the area white.
// The file is opened and closed within the call, and nothing decoded is
// kept.

// The preview: the picture fitted into the pane by fitToPane.
void composeFitted(QImage& buffer, QSize pane, const std::string& path);

// The viewer: the picture at its own size; only the part within the buffer
// is decoded.
void composeNatural(QImage& buffer, QSize pane, const std::string& path);

}  // namespace sorvane
