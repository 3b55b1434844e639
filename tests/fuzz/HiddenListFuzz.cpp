#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

#include "platform/FileSystem.h"
#include "tests/fuzz/FuzzHarness.h"

namespace sorvane::fuzz {

namespace {

// Entries of the listed folder besides .hidden: plain names, one with a
// space, one that is no UTF-8 and one that begins with '.'.
constexpr std::array<std::string_view, 5> kEntries = {"a", "picture.jpg", "two words", "\xFF\xFE", ".dot"};

const std::string& folder();

void removeFolder() {
    for (std::string_view name : kEntries) ::unlink((folder() + "/" + std::string(name)).c_str());
    ::unlink((folder() + "/.hidden").c_str());
    ::rmdir(folder().c_str());
}

// One folder for the whole run, on a memory file system where there is
// one, removed when the run ends.
const std::string& folder() {
    static const std::string path = [] {
        const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/sorvane-hidden-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) return std::string();
        for (std::string_view name : kEntries) {
            const int fd =
                ::open((pattern + "/" + std::string(name)).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            if (fd >= 0) ::close(fd);
        }
        return pattern;
    }();
    // Registered once the path is made, so that it runs before the path goes.
    static const bool removed = !path.empty() && std::atexit(removeFolder) == 0;
    (void)removed;
    return path;
}

bool writeHiddenList(const std::uint8_t* data, std::size_t size) {
    const int fd = ::open((folder() + "/.hidden").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    std::size_t written = 0;
    while (written < size) {
        const ssize_t got = ::write(fd, data + written, size - written);
        if (got <= 0) break;
        written += static_cast<std::size_t>(got);
    }
    ::close(fd);
    return written == size;
}

// Whether `name` is one whole line of `list`.
bool isLineOf(std::string_view list, std::string_view name) {
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find('\n', start);
        if (end == std::string_view::npos) end = list.size();
        if (list.substr(start, end - start) == name) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

bool fuzzHiddenList(const std::uint8_t* data, std::size_t size) {
    if (folder().empty() || !writeHiddenList(data, size)) return true;
    const std::string_view list(reinterpret_cast<const char*>(data), size);
    bool held = true;
    int listed = 0;
    platform::nativeFileSystem().enumerate(folder() + "/", [&](const platform::DirectoryEntry& entry) {
        for (std::string_view name : kEntries) {
            if (entry.name != name) continue;
            ++listed;
            const bool hidden = entry.attributes.hidden;
            if (hidden != (name.front() == '.' || isLineOf(list, name))) held = false;
        }
        return true;
    });
    return held && listed == static_cast<int>(kEntries.size());
}

}  // namespace sorvane::fuzz
