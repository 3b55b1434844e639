#include "platform/ReadOnlyFile.h"

#include <algorithm>
#include <utility>

#include <windows.h>

#include "platform/windows/DeviceNames.h"
#include "platform/windows_rules/WideText.h"

namespace sorvane::platform {

namespace {

// A regular file is a disk file that is not a folder: what the handle
// itself says, not what the path said before the open.
bool isRegularFile(HANDLE file, BY_HANDLE_FILE_INFORMATION& info) {
    return ::GetFileType(file) == FILE_TYPE_DISK && ::GetFileInformationByHandle(file, &info) != 0 &&
           (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

// File times count 100 ns steps.
std::int64_t nanoseconds(std::uint64_t ticks) { return static_cast<std::int64_t>(ticks) * 100; }

std::uint64_t ticksOf(const FILETIME& time) {
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// The opened object's identity: its volume and file index stand for the
// device and inode, the change time (which also moves when the file is
// renamed over or its attributes change) where the system gives it.
FileIdentity identityOf(HANDLE file, const BY_HANDLE_FILE_INFORMATION& info) {
    FileIdentity identity;
    identity.device = info.dwVolumeSerialNumber;
    identity.inode = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    identity.size =
        static_cast<std::int64_t>((static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    identity.modifiedNs = nanoseconds(ticksOf(info.ftLastWriteTime));
    FILE_BASIC_INFO basic{};
    if (::GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic) != 0)
        identity.changedNs = nanoseconds(static_cast<std::uint64_t>(basic.ChangeTime.QuadPart));
    return identity;
}

}  // namespace

struct ReadOnlyFile::Native {
    HANDLE file = INVALID_HANDLE_VALUE;
    std::uint64_t size = 0;
    FileIdentity identity;

    ~Native() {
        if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
    }
};

ReadOnlyFile::ReadOnlyFile() = default;
ReadOnlyFile::ReadOnlyFile(std::unique_ptr<Native> native) : native_(std::move(native)) {}
ReadOnlyFile::~ReadOnlyFile() = default;
ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&&) noexcept = default;
ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&&) noexcept = default;

ReadOnlyFile ReadOnlyFile::open(const std::string& path) {
    std::wstring wide;
    if (path.empty() || !wideOfBytes(path, wide) || namesDevice(wide)) return {};
    auto native = std::make_unique<Native>();
    // Others may go on reading, writing, renaming or deleting the file
    // meanwhile (the user's own programs, the Recycle Bin); the handle is not
    // inherited (no security attributes), and a folder fails to open without
    // backup semantics.
    native->file =
        ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS, nullptr);
    LARGE_INTEGER size{};
    BY_HANDLE_FILE_INFORMATION info{};
    if (native->file == INVALID_HANDLE_VALUE || !isRegularFile(native->file, info) ||
        ::GetFileSizeEx(native->file, &size) == 0 || size.QuadPart < 0)
        return {};
    native->size = static_cast<std::uint64_t>(size.QuadPart);
    native->identity = identityOf(native->file, info);
    return ReadOnlyFile(std::move(native));
}

std::uint64_t ReadOnlyFile::size() const { return native_ ? native_->size : 0; }

std::optional<FileIdentity> ReadOnlyFile::identity() const {
    if (!native_) return std::nullopt;
    return native_->identity;
}

std::int64_t ReadOnlyFile::readAt(std::uint64_t offset, void* into, std::size_t length) const {
    if (!native_) return -1;
    auto* bytes = static_cast<char*>(into);
    std::size_t done = 0;
    while (done < length) {
        // Each read names its own offset, so reads on several threads do
        // not disturb each other.
        OVERLAPPED at{};
        const std::uint64_t position = offset + done;
        at.Offset = static_cast<DWORD>(position);
        at.OffsetHigh = static_cast<DWORD>(position >> 32);
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(length - done, 1U << 30));
        DWORD got = 0;
        if (::ReadFile(native_->file, bytes + done, wanted, &got, &at) == 0) {
            if (::GetLastError() == ERROR_HANDLE_EOF) break;
            return done > 0 ? static_cast<std::int64_t>(done) : -1;
        }
        if (got == 0) break;
        done += got;
    }
    return static_cast<std::int64_t>(done);
}

void ReadOnlyFile::close() { native_.reset(); }

bool regularFileExists(const std::string& path) {
    std::wstring wide;
    if (path.empty() || !wideOfBytes(path, wide) || namesDevice(wide)) return false;
    // A symbolic link is made as a file link or as a folder link, so its own
    // attributes tell the kind of what it leads to.
    const DWORD bits = ::GetFileAttributesW(wide.c_str());
    return bits != INVALID_FILE_ATTRIBUTES &&
           (bits & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

std::optional<FileIdentity> regularFileIdentity(const std::string& path) {
    // Opened, so that the identity is that of the regular file itself; the
    // handle goes at once.
    return ReadOnlyFile::open(path).identity();
}

}  // namespace sorvane::platform
