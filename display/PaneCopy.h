#pragma once

#include <QImage>
#include <QWidget>

namespace sorvane {

// The one copy of a composed buffer to its pane at (0, 0), covering the
// whole pane. Where the pane reaches beyond the screen-sized buffer (a
// window stretched over several screens) it is white, like an empty pane.
void copyBufferToPane(QWidget& pane, const QImage& buffer);

}  // namespace sorvane
