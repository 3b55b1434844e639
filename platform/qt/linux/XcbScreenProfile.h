#pragma once

#include <QByteArray>

struct xcb_connection_t;

namespace sorvane::platform {

// The X11 reading behind ScreenIccProfile: the _ICC_PROFILE property of the
// root window of `connection`'s first screen (8-bit items, the profile's
// bytes, as colour managers set it for the first monitor); empty when it is
// not set or not of 8-bit items, or larger than any screen profile.
[[nodiscard]] QByteArray IccProfileOfRootWindow(xcb_connection_t* connection);

}  // namespace sorvane::platform
