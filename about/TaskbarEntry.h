#pragma once

#include <cstdint>

class QWidget;
struct xcb_connection_t;

namespace sorvane {

// Hides or shows again the taskbar entry of a top-level window, where the
// window system lets a program ask for it (X11 window managers through
// _NET_WM_STATE_SKIP_TASKBAR); elsewhere nothing happens.
void SetTaskbarEntryHidden(QWidget* window, bool hidden);

// The X11 request behind it: asks the window manager to add or remove
// _NET_WM_STATE_SKIP_TASKBAR on the mapped window `window`.
void RequestSkipTaskbar(xcb_connection_t* connection, std::uint32_t window, bool skip);

}  // namespace sorvane
