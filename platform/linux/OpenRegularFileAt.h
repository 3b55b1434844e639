#pragma once

#include <string>

namespace sorvane::platform {

// openRegularFileForReading (platform/linux/OpenRegularFile.h) for `name` (or a
// relative path) inside the open folder `folderFd`.
[[nodiscard]] int openRegularFileForReadingAt(int folderFd, const std::string& name);

}  // namespace sorvane::platform
