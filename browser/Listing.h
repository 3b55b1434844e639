#pragma once

#include <string>
#include <string_view>

#include "platform/PathRules.h"

namespace sorvane {

class EntryList;
namespace platform {
class FileSystem;
}

// What the browser lists: the visible subfolders or the visible files of a
// folder. Only reads the file system; reports no error (a folder that
// cannot be read lists as empty, an entry that fails its test is left out).
class Listing {
public:
    Listing(const platform::FileSystem& fileSystem, const platform::PathRules& rules);

    [[nodiscard]] const platform::PathRules& rules() const { return rules_; }
    [[nodiscard]] const platform::FileSystem& fileSystem() const { return fileSystem_; }

    // Fresh queries by full path. The empty path passes neither; a path
    // ending with the delimiter is never a file, nor is a system entry
    // (FIFO, socket, device), which must never be opened.
    [[nodiscard]] bool folderExists(const std::string& path) const;
    [[nodiscard]] bool fileExists(const std::string& path) const;

    // Whether `path` (with or without trailing delimiter) exists as a folder
    // holding at least one visible subfolder, tested on the disk now.
    [[nodiscard]] bool HasSubFolder(const std::string& path) const;

    // Add the visible subfolders (with trailing delimiter and has-subfolder
    // flag) or the visible files of `folder` to `entries`; the list is not
    // emptied first.
    void ScanFolders(const std::string& folder, EntryList& entries) const;
    void ScanFiles(const std::string& folder, EntryList& entries) const;

    // The text shown for a row: the last component after one trailing
    // delimiter is removed.
    [[nodiscard]] std::string DisplayName(std::string_view path) const;

private:
    const platform::FileSystem& fileSystem_;
    const platform::PathRules& rules_;
};

}  // namespace sorvane
