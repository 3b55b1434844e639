/*
 * Builds a regular file's identity from its stat data: device, inode, size, and modification and
 * change times in nanoseconds. Other kinds of entry give nullopt.
 */
#include "platform/FileIdentity.h"

#include <sys/stat.h>

#include "platform/linux/StatIdentity.h"

namespace sorvane::platform {

namespace {

std::int64_t nanoseconds(const timespec& t) {
    // Widening the seconds first keeps a 32-bit time_t from overflowing: 2 s and 5 ns give
    // 2'000'000'005.
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

}  // namespace

std::optional<FileIdentity> identityOfStatus(const struct stat& status) {
    if (!S_ISREG(status.st_mode)) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
                        static_cast<std::int64_t>(status.st_size), nanoseconds(status.st_mtim),
                        nanoseconds(status.st_ctim)};
}

std::optional<FileIdentity> regularFileIdentity(const std::string& path) {
    struct stat status {};
    // stat follows symbolic links, so a link yields its target's identity.
    if (path.empty() || ::stat(path.c_str(), &status) != 0) return std::nullopt;
    return identityOfStatus(status);
}

}  // namespace sorvane::platform
