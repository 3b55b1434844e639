#include "app/DisplayCheck.h"

#include <array>
#include <sstream>
#include <string_view>

namespace sorvane {

namespace {

// Qt's platforms that draw without an X11 or Wayland server.
constexpr std::array<std::string_view, 8> kDisplaylessPlatforms{
    "offscreen", "minimal", "minimalegl", "vnc", "linuxfb", "eglfs", "vkkhrdisplay", "directfb"};

bool needsNoDisplay(const std::string& platform) {
    // "name:option=value,..." names the platform before the colon.
    const std::string_view name = std::string_view(platform).substr(0, platform.find(':'));
    for (std::string_view displayless : kDisplaylessPlatforms)
        if (name == displayless) return true;
    return false;
}

}  // namespace

bool displayNamed(const std::string& qpaPlatform, const std::string& display,
                  const std::string& waylandDisplay) {
    if (!display.empty() || !waylandDisplay.empty()) return true;
    // QT_QPA_PLATFORM may list fallbacks separated by ';'.
    std::istringstream platforms(qpaPlatform);
    std::string platform;
    while (std::getline(platforms, platform, ';'))
        if (needsNoDisplay(platform)) return true;
    return false;
}

}  // namespace sorvane
