#pragma once

#include <string>

namespace sorvane::platform {

// The user's folders that the program starts in, opens or writes shortcuts
// into. A system's implementation names its own folder for each (the
// Windows shell's folder ids are its business alone).
enum class SpecialFolder {
    Desktop,   // the XDG desktop folder; CSIDL_DESKTOPDIRECTORY on Windows
    Personal,  // the XDG documents folder, where the program starts; CSIDL_PERSONAL
    Startup,   // $XDG_CONFIG_HOME/autostart; CSIDL_STARTUP
    SendTo,    // $XDG_DATA_HOME/applications, where desktops offer "open with"; CSIDL_SENDTO
};

// The folder's path as bytes (UTF-8 on Windows), without a trailing
// delimiter. The documents folder is the one that the user's XDG
// directories name, else ~/Documents (on Windows the shell's Documents),
// and empty when that is not an existing folder; the others follow the XDG
// rules (the shell's on Windows) and may not exist yet.
[[nodiscard]] std::string GetSpecialFolder(SpecialFolder folder);

// The folder's path as GetSpecialFolder gives it, made first if it does not
// exist yet, with whatever parents it lacks, each private to the user (mode
// 0700), as the XDG base directory rules ask; empty when it cannot be made.
// The documents folder is never made.
[[nodiscard]] std::string MakeSpecialFolder(SpecialFolder folder);

}  // namespace sorvane::platform
