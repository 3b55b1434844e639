#pragma once

#include <string>

namespace sorvane::platform {

// What became of one item handed to the trash.
struct TrashResult {
    int code = 0;        // 0: moved; anything else: it stayed where it was
    std::string reason;  // why it stayed, readable text (UTF-8); empty when moved
};

// The desktop's trash, from which the user can restore what went there: the
// freedesktop trash on Linux, the Recycle Bin on Windows.
class RecycleBin {
public:
    virtual ~RecycleBin() = default;

    // Moves the file or folder (with everything in it) at `path` (bytes,
    // UTF-8 on Windows, without a trailing delimiter) to the trash, asking
    // nothing (on Windows the shell asks only where it would otherwise
    // delete the item for good, and a No leaves it). A symbolic
    // link goes as the link. An item that cannot go to a trash stays on the
    // disk untouched: it is never deleted instead.
    virtual TrashResult moveToTrash(const std::string& path) = 0;
};

// The running system's trash.
[[nodiscard]] RecycleBin& nativeRecycleBin();

}  // namespace sorvane::platform
