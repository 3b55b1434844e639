#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace sorvane::platform {

// What the descriptor holds from where it stands to its end, at most
// `limit` bytes; what was read so far when a read fails. The descriptor
// stays open.
[[nodiscard]] std::string readUpTo(int fd, std::size_t limit);

// The whole content of the regular file at `path`, opened the safe way of
// openRegularFileForReading (a FIFO, socket or device is never opened).
// Nothing when it is no regular file, cannot be read, or holds more than
// `limit` bytes: a file cut short would be read as another file. The bound
// holds also where the size the system reports is 0, as in /proc.
[[nodiscard]] std::optional<std::string> readSmallFile(const std::string& path, std::size_t limit);

// readSmallFile for `name` (or a relative path) inside the open folder
// `folderFd`.
[[nodiscard]] std::optional<std::string> readSmallFileAt(int folderFd, const std::string& name,
                                                         std::size_t limit);

}  // namespace sorvane::platform
