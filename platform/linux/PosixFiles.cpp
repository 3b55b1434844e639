#include "platform/linux/PosixFiles.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include "platform/linux/OpenRegularFile.h"

namespace sorvane::platform {

namespace {

// A descriptor closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    [[nodiscard]] int get() const { return fd_; }
    [[nodiscard]] int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

bool isUsableName(const std::string& name) { return !name.empty() && name.find('\0') == std::string::npos; }

// An O_PATH descriptor names an object without opening it: no driver's
// open runs, which for a FIFO would release a writer waiting for a reader.
constexpr int kLocateOnly = O_PATH | O_CLOEXEC;

// The regular file that `located` (an O_PATH descriptor) names, opened for
// reading through its own link in /proc. That link leads to the object the
// descriptor holds, whatever has become of its path since; a path would
// lead to whatever stands there now.
int reopenForReading(const Descriptor& located) {
    if (located.get() < 0) return -1;
    struct stat tested {};
    if (::fstat(located.get(), &tested) != 0 || !S_ISREG(tested.st_mode)) return -1;

    // Anything else at /proc (nothing mounted there) is not followed: there
    // is no other way to reopen the object, and the path would be a guess.
    const Descriptor proc(::open("/proc", O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct statfs system {};
    if (proc.get() < 0 || ::fstatfs(proc.get(), &system) != 0 || system.f_type != PROC_SUPER_MAGIC) return -1;

    const std::string link = "self/fd/" + std::to_string(located.get());
    Descriptor opened(::openat(proc.get(), link.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat reopened {};
    if (opened.get() < 0 || ::fstat(opened.get(), &reopened) != 0 || !S_ISREG(reopened.st_mode) ||
        reopened.st_dev != tested.st_dev || reopened.st_ino != tested.st_ino)
        return -1;
    return opened.release();
}

}  // namespace

int openRegularFileForReading(const std::string& path) {
    if (!isUsableName(path)) return -1;
    return reopenForReading(Descriptor(::open(path.c_str(), kLocateOnly)));
}

int openRegularFileForReadingAt(int folderFd, const std::string& name) {
    if (folderFd < 0 || !isUsableName(name)) return -1;
    return reopenForReading(Descriptor(::openat(folderFd, name.c_str(), kLocateOnly)));
}

std::string readUpTo(int fd, std::size_t limit) {
    std::string content;
    std::array<char, 4096> buffer{};
    while (content.size() < limit) {
        const ssize_t got = ::read(fd, buffer.data(), std::min(buffer.size(), limit - content.size()));
        if (got <= 0) break;
        content.append(buffer.data(), static_cast<std::size_t>(got));
    }
    return content;
}

std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace sorvane::platform
