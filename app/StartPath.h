#pragma once

#include <optional>

#include "browser/StartItem.h"

namespace sorvane {

// The item that the command line's path asks the window to show first: an
// existing folder, or the folder of an existing file with that file (both
// made absolute against the working folder, the folders with their links
// resolved). Nothing for no argument, for "/starup", which the program's
// own shortcuts pass, and for anything that is not an existing folder or
// file. The path is bytes as the system gave them.
[[nodiscard]] std::optional<StartItem> StartItemFor(const char* argument);

}  // namespace sorvane
