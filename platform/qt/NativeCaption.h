#pragma once

class QWidget;

namespace sorvane::platform {

// Writes an empty caption for `window` straight to the window system, where
// the toolkit would put a fallback name (the program's) in its place;
// nothing where the window system takes the toolkit's caption as it is.
void WriteEmptyNativeCaption(const QWidget& window);

}  // namespace sorvane::platform
