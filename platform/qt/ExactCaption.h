#pragma once

#include <QWidget>

namespace sorvane::platform {

// Makes the window system show the caption of the top-level `window` as
// the window sets it, also when it is empty: on X11 Qt would write the
// application's name into an empty caption. Holds for the window's whole
// life, a native window made again included.
void KeepCaptionExact(QWidget& window);

}  // namespace sorvane::platform
