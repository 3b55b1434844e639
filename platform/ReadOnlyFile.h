#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/FileIdentity.h"

namespace sorvane::platform {

// A file opened for reading only when it is a regular file. Its type is
// known before anything is opened for reading, and what is read is the very
// object whose type was tested: a FIFO, socket or device is never opened at
// all (a writer waiting on a FIFO stays waiting), and a file swapped for one
// meanwhile is refused. The file is not inherited by programs started later
// and never blocks in the open. It is closed when the object goes.
class ReadOnlyFile {
public:
    // A file that is not open.
    ReadOnlyFile();
    ~ReadOnlyFile();
    ReadOnlyFile(ReadOnlyFile&&) noexcept;
    ReadOnlyFile& operator=(ReadOnlyFile&&) noexcept;

    // The regular file at `path` (bytes, UTF-8 on Windows; symbolic links
    // followed), or one that is not open. On Windows a path that names a
    // device (a pipe, CON, NUL, COM1) is never opened, and the opened
    // handle must be a disk file that is no folder.
    [[nodiscard]] static ReadOnlyFile open(const std::string& path);

    [[nodiscard]] bool isOpen() const { return native_ != nullptr; }
    // The size the file had when it was opened; 0 when not open.
    [[nodiscard]] std::uint64_t size() const;
    // The identity of the object opened, as it was when it was opened;
    // nothing when not open.
    [[nodiscard]] std::optional<FileIdentity> identity() const;

    // Up to `length` bytes at `offset` into `into`, fewer only where the
    // file ends; -1 when nothing could be read (a read error, not open).
    // Independent of any other read: there is no file position.
    [[nodiscard]] std::int64_t readAt(std::uint64_t offset, void* into, std::size_t length) const;

    void close();

private:
    struct Native;
    explicit ReadOnlyFile(std::unique_ptr<Native> native);

    std::unique_ptr<Native> native_;
};

// The file test: whether `path` (bytes) names a regular file, after
// following symbolic links, readable or not; nothing is opened.
[[nodiscard]] bool regularFileExists(const std::string& path);

}  // namespace sorvane::platform
