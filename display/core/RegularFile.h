#pragma once

#include <string>

namespace sorvane {

// Opens `path` (bytes, as the file system names it) for reading, only when
// it is a regular file: platform::openRegularFileForReading, which never
// opens a FIFO or a device, not even without blocking. Returns the
// descriptor, which the caller closes, or -1.
[[nodiscard]] int openRegularFile(const std::string& path);

// The file test of the display: whether `path` names a regular file (after
// following symbolic links), readable or not; the file is not opened.
[[nodiscard]] bool regularFileExists(const std::string& path);

}  // namespace sorvane
