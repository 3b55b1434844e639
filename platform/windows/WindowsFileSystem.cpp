#include "platform/FileSystem.h"

#include <windows.h>

#include "platform/windows_rules/WideText.h"

// The listing's view of an NTFS (or FAT) folder: hidden and system are the
// entries' own attribute bits, as the shell's folder views honour them.
namespace sorvane::platform {

namespace {

Attributes attributesOf(DWORD bits) {
    return {.hidden = (bits & FILE_ATTRIBUTE_HIDDEN) != 0,
            .system = (bits & FILE_ATTRIBUTE_SYSTEM) != 0,
            .directory = (bits & FILE_ATTRIBUTE_DIRECTORY) != 0};
}

// Closes a handle of the kind CreateFileW gives.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() {
        if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    [[nodiscard]] HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

class FindHandle {
public:
    explicit FindHandle(HANDLE handle) : handle_(handle) {}
    ~FindHandle() {
        if (handle_ != INVALID_HANDLE_VALUE) ::FindClose(handle_);
    }
    FindHandle(const FindHandle&) = delete;
    FindHandle& operator=(const FindHandle&) = delete;
    [[nodiscard]] HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

class WindowsFileSystem final : public FileSystem {
public:
    std::optional<Attributes> attributes(const std::string& path) const override {
        std::wstring wide;
        if (path.empty() || !wideOfBytes(path, wide)) return std::nullopt;
        // A trailing delimiter is taken as it is: GetFileAttributesW accepts
        // "C:\Photos\" as well as "C:\Photos".
        const DWORD bits = ::GetFileAttributesW(wide.c_str());
        if (bits == INVALID_FILE_ATTRIBUTES) return std::nullopt;
        return attributesOf(bits);
    }

    std::optional<EntryIdentity> identity(const std::string& path) const override {
        std::wstring wide;
        if (path.empty() || !wideOfBytes(path, wide)) return std::nullopt;
        // No access asked: only the entry's record is read. The reparse point
        // itself (a symbolic link or junction) is opened, not its target, and
        // folders open only with backup semantics.
        const FileHandle file(
            ::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        BY_HANDLE_FILE_INFORMATION info{};
        if (file.get() == INVALID_HANDLE_VALUE || ::GetFileInformationByHandle(file.get(), &info) == 0)
            return std::nullopt;
        EntryIdentity identity;
        identity.device = info.dwVolumeSerialNumber;
        identity.inode = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
        identity.kind =
            (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? EntryIdentity::Kind::Link
            : (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0   ? EntryIdentity::Kind::Folder
            : (info.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0      ? EntryIdentity::Kind::Other
                                                                        : EntryIdentity::Kind::File;
        // The creation time, in 100-nanosecond units since 1601, as seconds
        // and nanoseconds.
        const std::uint64_t created =
            (std::uint64_t{info.ftCreationTime.dwHighDateTime} << 32) | info.ftCreationTime.dwLowDateTime;
        identity.birthSeconds = static_cast<std::int64_t>(created / 10'000'000);
        identity.birthNanoseconds = static_cast<std::uint32_t>(created % 10'000'000) * 100;
        return identity;
    }

    bool enumerate(const std::string& folder,
                   const std::function<bool(const DirectoryEntry&)>& visit) const override {
        std::wstring pattern;
        if (folder.empty() || !wideOfBytes(folder, pattern)) return false;
        // "*.*" matches every name, with an extension or without.
        pattern += L"*.*";
        WIN32_FIND_DATAW found{};
        const FindHandle search(::FindFirstFileW(pattern.c_str(), &found));
        if (search.get() == INVALID_HANDLE_VALUE) return false;
        DirectoryEntry entry;
        do {
            entry.name = bytesOfWide(found.cFileName);
            entry.attributes = attributesOf(found.dwFileAttributes);
            if (!visit(entry)) break;
        } while (::FindNextFileW(search.get(), &found) != 0);
        return true;
    }
};

}  // namespace

const FileSystem& nativeFileSystem() {
    static const WindowsFileSystem fileSystem;
    return fileSystem;
}

}  // namespace sorvane::platform
