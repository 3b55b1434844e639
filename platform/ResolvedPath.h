#pragma once

#include <string>

namespace sorvane::platform {

// The absolute path of the existing entry at `path` (bytes), made absolute
// against the working folder, with every symbolic link and "." or ".."
// resolved; empty when there is no such entry or it cannot be resolved.
[[nodiscard]] std::string ResolvedPath(const std::string& path);

}  // namespace sorvane::platform
