#pragma once

#include <string>

namespace sorvane {

// Whether the window system can be reached as the environment describes
// it: an X11 or Wayland display is named, or Qt is asked for a platform
// that needs none (offscreen, vnc, ...). `qpaPlatform`, `display` and
// `waylandDisplay` are the values of QT_QPA_PLATFORM, DISPLAY and
// WAYLAND_DISPLAY, empty when unset.
[[nodiscard]] bool displayNamed(const std::string& qpaPlatform, const std::string& display,
                                const std::string& waylandDisplay);

}  // namespace sorvane
