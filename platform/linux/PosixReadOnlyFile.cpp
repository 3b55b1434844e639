/*
 * Reads a regular file at chosen offsets through one descriptor held from open to close. Opening
 * records size and identity once, and later queries answer from that record. An object with no
 * native part, as after a failed open or a close, reports size 0, no identity and -1 for reads.
 */
#include "platform/ReadOnlyFile.h"

#include <cerrno>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/linux/Descriptor.h"
#include "platform/linux/OpenRegularFile.h"
#include "platform/linux/StatIdentity.h"

namespace sorvane::platform {

struct ReadOnlyFile::Native {
    explicit Native(int descriptor) : fd(descriptor) {}

    Descriptor fd;
    std::uint64_t size = 0;
    std::optional<FileIdentity> identity;
};

// Defaulted here, where Native is complete, since unique_ptr needs the whole type to delete it.
ReadOnlyFile::ReadOnlyFile() = default;
ReadOnlyFile::ReadOnlyFile(std::unique_ptr<Native> native) : native_(std::move(native)) {}
ReadOnlyFile::~ReadOnlyFile() = default;
ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&&) noexcept = default;
ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&&) noexcept = default;

ReadOnlyFile ReadOnlyFile::open(const std::string& path) {
    auto native = std::make_unique<Native>(openRegularFileForReading(path));
    struct stat status {};
    if (native->fd.get() < 0 || ::fstat(native->fd.get(), &status) != 0) return {};
    native->size = static_cast<std::uint64_t>(status.st_size);
    native->identity = identityOfStatus(status);
    return ReadOnlyFile(std::move(native));
}

std::uint64_t ReadOnlyFile::size() const { return native_ ? native_->size : 0; }

std::optional<FileIdentity> ReadOnlyFile::identity() const {
    return native_ ? native_->identity : std::nullopt;
}

std::int64_t ReadOnlyFile::readAt(std::uint64_t offset, void* into, std::size_t length) const {
    if (!native_) return -1;
    auto* bytes = static_cast<char*>(into);
    std::size_t done = 0;
    while (done < length) {
        // pread leaves the descriptor's position alone. After a short read, say 3000 of 4096
        // bytes, the loop asks for the other 1096 at offset + 3000.
        const ssize_t got =
            ::pread(native_->fd.get(), bytes + done, length - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        // Bytes already read outweigh the error: the caller gets a short count, as at the end of
        // the file.
        if (got < 0) return done > 0 ? static_cast<std::int64_t>(done) : -1;
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<std::int64_t>(done);
}

void ReadOnlyFile::close() { native_.reset(); }

bool regularFileExists(const std::string& path) {
    struct stat status {};
    return !path.empty() && ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace sorvane::platform
