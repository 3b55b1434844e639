#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace sorvane::platform {

// Attribute bits of a file-system entry, as the listing rules speak of them.
// On Linux: Hidden = a name beginning with '.' or listed in the folder's
// .hidden file; System = an entry that is neither a folder nor a regular
// file (FIFO, socket, device), which is never listed or opened.
enum Attribute : std::uint32_t {
    AttributeHidden = 0x2,
    AttributeSystem = 0x4,
    AttributeVolumeLabel = 0x8,
    AttributeDirectory = 0x10,
};

struct DirectoryEntry {
    std::string name;             // bytes as the file system holds them
    std::uint32_t attributes = 0;
};

// One folder level and queries by path; never changes the disk.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // The attributes of the entry at `path` (with or without a trailing
    // delimiter), following symbolic links; nullopt when there is none or
    // it cannot be queried. Queries by path see Hidden only by the name's
    // leading '.': the folder's .hidden file is read by `enumerate`.
    [[nodiscard]] virtual std::optional<std::uint32_t> attributes(const std::string& path) const = 0;

    // Visits each entry of `folder` (given with a trailing delimiter) in the
    // order the file system delivers them, "." and ".." included where the
    // system reports them, until `visit` returns false. Returns false, having
    // visited nothing, when the folder cannot be enumerated.
    virtual bool enumerate(const std::string& folder,
                           const std::function<bool(const DirectoryEntry&)>& visit) const = 0;
};

// The running system's file system.
[[nodiscard]] const FileSystem& nativeFileSystem();

}  // namespace sorvane::platform
