#include "platform/linux/OpenRegularFile.h"

#include <string>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include "platform/linux/Descriptor.h"
#include "platform/linux/OpenRegularFileAt.h"

namespace sorvane::platform {

namespace {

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

}  // namespace sorvane::platform
