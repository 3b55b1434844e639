#pragma once

#include <string>

namespace sorvane::platform {

// The shell's special folders by their CSIDL numbers.
enum class SpecialFolder : int {
    Desktop = 0,    // CSIDL_DESKTOP: the XDG desktop folder
    Personal = 5,   // CSIDL_PERSONAL: the XDG documents folder
    Startup = 7,    // CSIDL_STARTUP: $XDG_CONFIG_HOME/autostart
    SendTo = 9,     // CSIDL_SENDTO: $XDG_DATA_HOME/applications
};

// The folder's path as bytes, without a trailing delimiter. The documents
// folder is empty when the user's XDG directories name none or it does not
// exist as a folder; the others follow the XDG rules and may not exist yet.
[[nodiscard]] std::string GetSpecialFolder(SpecialFolder folder);

}  // namespace sorvane::platform
