#pragma once

#include <cstddef>
#include <string>

namespace sorvane::platform {

// What the descriptor holds from where it stands to its end, at most
// `limit` bytes; what was read so far when a read fails. The descriptor
// stays open.
[[nodiscard]] std::string readUpTo(int fd, std::size_t limit);

// openRegularFileForReading for `name` (or a relative path) inside the
// open folder `folderFd`.
[[nodiscard]] int openRegularFileForReadingAt(int folderFd, const std::string& name);

// The path without its trailing '/'s; "/" stays.
[[nodiscard]] std::string withoutTrailingSlashes(std::string path);

// The folder that holds `path`: up to its last '/', which is dropped unless
// it is the root's; empty when the path holds no '/'.
[[nodiscard]] std::string folderOf(const std::string& path);

}  // namespace sorvane::platform
