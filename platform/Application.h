#pragma once

#include <string>
#include <string_view>

namespace sorvane::platform {

// The running executable's full path (bytes), as the system reports it.
[[nodiscard]] std::string ExecutablePath();

// The application title for an executable's file name: the name without its
// folder, cut at its first '.', every character after the first in lower
// case (Sorvane gives Sorvane, My.Viewer.exe gives My).
[[nodiscard]] std::string ApplicationTitleOf(std::string_view executablePath);

// The title of the running program.
[[nodiscard]] std::string ApplicationTitle();

}  // namespace sorvane::platform
