#pragma once

#include <QImage>
#include <QSize>
#include <QWidget>

namespace sorvane {

// Panes are composed in device pixels: on a screen scaled by 2 a pane of
// 100 x 50 is 200 x 100 pixels of the picture, so that every pixel of the
// screen comes from the picture and none is doubled.

// The device pixels that `logical` covers on the pane's screen.
[[nodiscard]] QSize devicePixelsOf(const QWidget& pane, QSize logical);
// The logical size that shows `device` pixels one for one (rounded up).
[[nodiscard]] QSize logicalSizeOf(const QWidget& pane, QSize device);
// The primary screen's size in device pixels: what a pane's buffer holds.
[[nodiscard]] QSize primaryScreenDevicePixels();

// The one copy of a composed buffer to its pane at (0, 0), covering the
// whole pane, buffer pixel for device pixel. Where the pane reaches beyond
// the screen-sized buffer (a window stretched over several screens) it is
// white, like an empty pane.
void copyBufferToPane(QWidget& pane, const QImage& buffer);

// Makes the window system's every exposure of the pane a paint of its own:
// uncovered or restored from minimised, the pane composes its picture again,
// for its file as it is now, instead of showing the pixels that the toolkit
// kept, which may show a file since deleted.
void paintOnEveryExposure(QWidget& pane);

}  // namespace sorvane
