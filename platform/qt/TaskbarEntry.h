#pragma once

class QWidget;

namespace sorvane::platform {

// Hides or shows again the taskbar entry of the top-level window `window`,
// where the window system lets a program ask for it; elsewhere nothing
// happens.
void SetTaskbarEntryHidden(QWidget* window, bool hidden);

}  // namespace sorvane::platform
