#pragma once

class QWidget;

namespace sorvane {

// Hides or shows again the taskbar entry of a top-level window, where the
// window system lets a program ask for it (X11 window managers through
// _NET_WM_STATE_SKIP_TASKBAR); elsewhere nothing happens.
void SetTaskbarEntryHidden(QWidget* window, bool hidden);

}  // namespace sorvane
