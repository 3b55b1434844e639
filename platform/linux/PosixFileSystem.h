#pragma once

#include "platform/FileSystem.h"

namespace sorvane::platform {

// The file system over POSIX calls. Queries by path follow symbolic links,
// so a link to a folder is a folder and a dangling link is nothing.
class PosixFileSystem final : public FileSystem {
public:
    [[nodiscard]] std::optional<Attributes> attributes(const std::string& path) const override;
    [[nodiscard]] std::optional<EntryIdentity> identity(const std::string& path) const override;
    bool enumerate(const std::string& folder,
                   const std::function<bool(const DirectoryEntry&)>& visit) const override;
};

}  // namespace sorvane::platform
