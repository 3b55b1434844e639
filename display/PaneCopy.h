#pragma once

#include <QImage>
#include <QWidget>

namespace sorvane {

// The one copy of a composed buffer to its pane at (0, 0), covering the
// whole pane. Where the pane reaches beyond the screen-sized buffer (a
// window stretched over several screens) it is white, like an empty pane.
void copyBufferToPane(QWidget& pane, const QImage& buffer);

// Makes the window system's every exposure of the pane a paint of its own:
// uncovered or restored from minimised, the pane composes its picture again,
// for its file as it is now, instead of showing the pixels that the toolkit
// kept, which may show a file since deleted.
void paintOnEveryExposure(QWidget& pane);

}  // namespace sorvane
