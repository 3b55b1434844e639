#include "platform/linux/PosixFileSystem.h"

#include <memory>
#include <optional>
#include <string_view>
#include <unordered_set>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/linux/PathParts.h"
#include "platform/linux/SmallFile.h"
#include "platform/linux/TextLines.h"

namespace sorvane::platform {

namespace {

// Names listed in a folder's .hidden file are hidden, as the common file
// managers have it. Bigger files than this are not read.
constexpr const char* kHiddenListName = ".hidden";
constexpr std::size_t kHiddenListLimit = 1 << 20;

// A path with a NUL byte in it would name another entry than it says.
bool isUsablePath(const std::string& path) { return !path.empty() && path.find('\0') == std::string::npos; }

Attributes attributesOfMode(mode_t mode) {
    if (S_ISDIR(mode)) return {.directory = true};
    if (S_ISREG(mode)) return {};
    return {.system = true};  // FIFO, socket, device: never listed, never opened
}

bool hiddenByName(std::string_view name) { return !name.empty() && name[0] == '.'; }

std::unordered_set<std::string> readHiddenList(int folderFd) {
    std::unordered_set<std::string> names;
    // Only a regular file is read: a FIFO named .hidden must neither stall
    // the listing nor see a reader come and go on every scan.
    const std::optional<std::string> content = readSmallFileAt(folderFd, kHiddenListName, kHiddenListLimit);
    if (!content) return names;
    for (std::string_view name : splitLines(*content, LineEnd::LineFeed))
        if (!name.empty()) names.emplace(name);
    return names;
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

}  // namespace

std::optional<Attributes> PosixFileSystem::attributes(const std::string& path) const {
    if (!isUsablePath(path)) return std::nullopt;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    Attributes attributes = attributesOfMode(st.st_mode);
    attributes.hidden = hiddenByName(fileNameOf(path));
    return attributes;
}

std::optional<EntryIdentity> PosixFileSystem::identity(const std::string& path) const {
    if (!isUsablePath(path)) return std::nullopt;
    constexpr unsigned needed = STATX_TYPE | STATX_INO;
    struct statx st {};
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, needed | STATX_BTIME, &st) != 0)
        return std::nullopt;
    if ((st.stx_mask & needed) != needed) return std::nullopt;
    EntryIdentity identity;
    identity.device = (std::uint64_t{st.stx_dev_major} << 32) | st.stx_dev_minor;
    identity.inode = st.stx_ino;
    const mode_t type = st.stx_mode & S_IFMT;
    identity.kind = type == S_IFDIR   ? EntryIdentity::Kind::Folder
                    : type == S_IFREG ? EntryIdentity::Kind::File
                    : type == S_IFLNK ? EntryIdentity::Kind::Link
                                      : EntryIdentity::Kind::Other;
    if ((st.stx_mask & STATX_BTIME) != 0) {
        identity.birthSeconds = st.stx_btime.tv_sec;
        identity.birthNanoseconds = st.stx_btime.tv_nsec;
    }
    return identity;
}

bool PosixFileSystem::enumerate(const std::string& folder,
                                const std::function<bool(const DirectoryEntry&)>& visit) const {
    if (!isUsablePath(folder)) return false;
    std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
    if (!dir) return false;
    const int folderFd = ::dirfd(dir.get());
    const std::unordered_set<std::string> hiddenList = readHiddenList(folderFd);

    DirectoryEntry entry;
    while (const dirent* item = ::readdir(dir.get())) {
        entry.name = item->d_name;
        switch (item->d_type) {
            case DT_DIR:
                entry.attributes = {.directory = true};
                break;
            case DT_REG:
                entry.attributes = {};
                break;
            case DT_LNK:
            case DT_UNKNOWN: {
                // Links count as what they point to; a dangling one as a plain
                // entry, which the test by path then leaves out.
                struct stat st {};
                entry.attributes = ::fstatat(folderFd, item->d_name, &st, 0) == 0
                                       ? attributesOfMode(st.st_mode)
                                       : Attributes{};
                break;
            }
            default:
                entry.attributes = {.system = true};
                break;
        }
        if (hiddenByName(entry.name) || (!hiddenList.empty() && hiddenList.count(entry.name) != 0))
            entry.attributes.hidden = true;
        if (!visit(entry)) break;
    }
    return true;
}

const FileSystem& nativeFileSystem() {
    static const PosixFileSystem fileSystem;
    return fileSystem;
}

}  // namespace sorvane::platform
