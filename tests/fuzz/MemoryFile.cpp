/*
 * Copies the input into an anonymous memory file and names it through /proc/self/fd, so the path
 * works only as long as the object holds the descriptor open.
 */
#include "tests/fuzz/MemoryFile.h"

#include <sys/mman.h>
#include <unistd.h>

namespace sorvane::fuzz {

MemoryFile::MemoryFile(const std::uint8_t* data, std::size_t size)
    : fd_(::memfd_create("input", MFD_CLOEXEC)) {
    if (fd_ < 0) return;
    std::size_t written = 0;
    // A write may take fewer bytes than asked for, so the next one goes on where it ended. An
    // early return leaves the path empty.
    while (written < size) {
        const ssize_t got = ::write(fd_, data + written, size - written);
        if (got <= 0) return;
        written += static_cast<std::size_t>(got);
    }
    path_ = "/proc/self/fd/" + std::to_string(fd_);
}

MemoryFile::~MemoryFile() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace sorvane::fuzz
