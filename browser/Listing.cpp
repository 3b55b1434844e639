#include "browser/Listing.h"

#include <utility>

#include "browser/EntryList.h"
#include "platform/FileSystem.h"

namespace sorvane {

namespace {

using platform::DirectoryEntry;

bool isDotEntry(const std::string& name) { return name == "." || name == ".."; }

// The look-ahead of the has-subfolder test, for a folder (with its
// trailing delimiter) already known to exist.
bool holdsVisibleSubFolder(const Listing& listing, const std::string& folder) {
    bool found = false;
    listing.fileSystem().enumerate(folder, [&](const DirectoryEntry& entry) {
        if (entry.attributes.hidden || entry.attributes.system) return true;
        if (isDotEntry(entry.name)) return true;
        found = listing.folderExists(folder + entry.name);
        return !found;
    });
    return found;
}

}  // namespace

Listing::Listing(const platform::FileSystem& fileSystem, const platform::PathRules& rules)
    : fileSystem_(fileSystem), rules_(rules) {}

bool Listing::folderExists(const std::string& path) const {
    if (path.empty()) return false;
    const auto attributes = fileSystem_.attributes(path);
    return attributes && attributes->directory;
}

bool Listing::fileExists(const std::string& path) const {
    if (path.empty() || rules_.endsWithDelimiter(path)) return false;
    const auto attributes = fileSystem_.attributes(path);
    // A system entry (FIFO, socket, device) is no file to open: reading one
    // can block for ever.
    return attributes && !attributes->directory && !attributes->system;
}

bool Listing::HasSubFolder(const std::string& path) const {
    return folderExists(path) && holdsVisibleSubFolder(*this, rules_.withTrailingDelimiter(path));
}

void Listing::ScanFolders(const std::string& folder, EntryList& entries) const {
    const std::string prefix = rules_.withTrailingDelimiter(folder);
    fileSystem_.enumerate(prefix, [&](const DirectoryEntry& entry) {
        // The attribute check costs nothing; the test by path comes after it.
        if (isDotEntry(entry.name) || entry.attributes.hidden || entry.attributes.system) return true;
        const std::string path = prefix + entry.name;
        if (!folderExists(path)) return true;
        std::string entryPath = rules_.withTrailingDelimiter(path);
        // Just tested as a folder: no second test before the look-ahead.
        const int flag = holdsVisibleSubFolder(*this, entryPath) ? 1 : 0;
        entries.add(std::move(entryPath), flag);
        return true;
    });
}

void Listing::ScanFiles(const std::string& folder, EntryList& entries) const {
    const std::string prefix = rules_.withTrailingDelimiter(folder);
    fileSystem_.enumerate(prefix, [&](const DirectoryEntry& entry) {
        if (isDotEntry(entry.name) || entry.attributes.hidden || entry.attributes.system) return true;
        std::string path = prefix + entry.name;
        if (fileExists(path)) entries.add(std::move(path), 0);
        return true;
    });
}

std::string Listing::DisplayName(std::string_view path) const {
    return rules_.lastComponent(rules_.withoutTrailingDelimiter(path));
}

}  // namespace sorvane
