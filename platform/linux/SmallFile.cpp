#include "platform/linux/SmallFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/linux/Descriptor.h"
#include "platform/linux/OpenRegularFile.h"
#include "platform/linux/OpenRegularFileAt.h"

namespace sorvane::platform {

namespace {

// Appends to `content` until the end or `limit` bytes in all; false when a
// read fails (an interrupted one is repeated).
bool appendUpTo(int fd, std::size_t limit, std::string& content) {
    std::array<char, 4096> buffer{};
    while (content.size() < limit) {
        const ssize_t got = ::read(fd, buffer.data(), std::min(buffer.size(), limit - content.size()));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        content.append(buffer.data(), static_cast<std::size_t>(got));
    }
    return true;
}

std::optional<std::string> readWhole(const Descriptor& file, std::size_t limit) {
    if (file.get() < 0) return std::nullopt;
    // A regular file says its size, so a large one is refused unread.
    struct stat status {};
    if (::fstat(file.get(), &status) != 0 || static_cast<std::uintmax_t>(status.st_size) > limit)
        return std::nullopt;
    // Files of the kernel report 0 and tell their length only when read:
    // one byte past the bound shows that there is more.
    std::string content;
    const std::size_t wanted = limit < SIZE_MAX ? limit + 1 : limit;
    if (!appendUpTo(file.get(), wanted, content) || content.size() > limit) return std::nullopt;
    return content;
}

}  // namespace

std::string readUpTo(int fd, std::size_t limit) {
    std::string content;
    (void)appendUpTo(fd, limit, content);
    return content;
}

std::optional<std::string> readSmallFile(const std::string& path, std::size_t limit) {
    return readWhole(Descriptor(openRegularFileForReading(path)), limit);
}

std::optional<std::string> readSmallFileAt(int folderFd, const std::string& name, std::size_t limit) {
    return readWhole(Descriptor(openRegularFileForReadingAt(folderFd, name)), limit);
}

}  // namespace sorvane::platform
