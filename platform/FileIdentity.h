#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sorvane::platform {

// What tells one state of a file from another without reading it: the same
// identity means the same object on disk, unchanged since (its size and its
// modification and change times to the nanosecond).
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of the regular file at `path` (bytes; symbolic links
// followed), or nothing when there is none: missing, unreadable folder, or
// not a regular file (a FIFO, a device, a folder).
[[nodiscard]] std::optional<FileIdentity> regularFileIdentity(const std::string& path);

}  // namespace sorvane::platform
