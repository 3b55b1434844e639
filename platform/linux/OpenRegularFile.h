#pragma once

#include <string>

namespace sorvane::platform {

// Opens the file at `path` (bytes; symbolic links followed) for reading,
// only when it is a regular file. Its type is known before anything is
// opened for reading, and the descriptor returned holds the very object
// whose type was tested: a FIFO, socket or device is never opened at all,
// so its driver never sees an open (a writer waiting on a FIFO stays
// waiting), and a file swapped for one meanwhile is refused, not read. The
// descriptor is not inherited by programs started later and never blocks
// in the open. Returns it, for the caller to close, or -1; -1 also when the
// system cannot reopen the tested object safely (no /proc mounted).
[[nodiscard]] int openRegularFileForReading(const std::string& path);

}  // namespace sorvane::platform
