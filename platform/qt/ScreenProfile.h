#pragma once

#include <QByteArray>

namespace sorvane::platform {

// The ICC profile that the desktop's colour manager gives for the screen
// (the first one, where there are several); empty where it gives none or
// the window system has no way to give one.
[[nodiscard]] QByteArray ScreenIccProfile();

}  // namespace sorvane::platform
