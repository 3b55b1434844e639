#pragma once

#include <cstdint>

struct xcb_connection_t;

namespace sorvane::platform {

// The X11 request behind SetTaskbarEntryHidden: asks the window manager to
// add or remove _NET_WM_STATE_SKIP_TASKBAR on the mapped window `window`.
void RequestSkipTaskbar(xcb_connection_t* connection, std::uint32_t window, bool skip);

}  // namespace sorvane::platform
