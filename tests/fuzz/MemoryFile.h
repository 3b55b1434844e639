#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace sorvane::fuzz {

// The bytes of one input as a regular file that lives in memory only, named
// by a path that any open() takes, for the code that reads files by path.
class MemoryFile {
public:
    MemoryFile(const std::uint8_t* data, std::size_t size);
    ~MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // Empty when the file could not be made.
    [[nodiscard]] const std::string& path() const { return path_; }

private:
    int fd_ = -1;
    std::string path_;
};

}  // namespace sorvane::fuzz
