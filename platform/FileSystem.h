#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace sorvane::platform {

// The attributes of a file-system entry that the listing rules ask about.
// On Linux: hidden = a name beginning with '.' or listed in the folder's
// .hidden file; system = an entry that is neither a folder nor a regular
// file (FIFO, socket, device), which is never listed or opened. On Windows:
// the entry's own FILE_ATTRIBUTE_HIDDEN and FILE_ATTRIBUTE_SYSTEM bits.
//
// Paths and names are bytes: on Linux as the file system holds them, on
// Windows the UTF-16 names of the W calls as UTF-8 (WTF-8, an unpaired
// surrogate kept as it is), so that every name, in any script, names its
// own entry.
struct Attributes {
    bool hidden = false;
    bool system = false;
    bool directory = false;

    friend bool operator==(const Attributes&, const Attributes&) = default;
};

struct DirectoryEntry {
    std::string name;  // bytes as the file system holds them
    Attributes attributes;
};

// Which item a path holds at one moment: the same path holds the same item
// later only when all of this agrees. The kind is the entry's own, so a
// symbolic link is a link whatever it points to; the birth time, where the
// file system records one (else 0), tells apart an item made in place of a
// removed one that got its inode number again.
struct EntryIdentity {
    enum class Kind { Folder, File, Link, Other };

    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    Kind kind = Kind::Other;
    std::int64_t birthSeconds = 0;
    std::uint32_t birthNanoseconds = 0;

    friend bool operator==(const EntryIdentity&, const EntryIdentity&) = default;
};

// One folder level and queries by path; never changes the disk.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // The attributes of the entry at `path` (with or without a trailing
    // delimiter), following symbolic links; nullopt when there is none or
    // it cannot be queried. Queries by path see Hidden only by the name's
    // leading '.': the folder's .hidden file is read by `enumerate`.
    [[nodiscard]] virtual std::optional<Attributes> attributes(const std::string& path) const = 0;

    // The identity of the entry at `path` itself (a final symbolic link is
    // not followed); nullopt when there is none or it cannot be queried.
    [[nodiscard]] virtual std::optional<EntryIdentity> identity(const std::string& path) const = 0;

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
