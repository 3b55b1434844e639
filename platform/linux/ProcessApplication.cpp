#include "platform/Application.h"

#include <array>
#include <cctype>

#include <malloc.h>
#include <unistd.h>

#include "platform/PathRules.h"

namespace sorvane::platform {

namespace {

// Pictures and strips of them; the small blocks of everything else stay in
// the heap.
constexpr int kMappedFromBytes = 1 << 20;

}  // namespace

std::string ExecutablePath() {
    std::array<char, 4096> buffer{};
    ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return {};
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

std::string ApplicationTitleOf(std::string_view executablePath) {
    // The name after the last delimiter: a path that ends with one names no
    // file, and gives no title.
    std::string title = PathRules::posix().lastComponent(executablePath);
    title = title.substr(0, title.find('.'));
    for (std::size_t i = 1; i < title.size(); ++i)
        title[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(title[i])));
    return title;
}

std::string ApplicationTitle() { return ApplicationTitleOf(ExecutablePath()); }

// glibc raises its threshold for mapping a block of its own to the size
// of each mapped block freed, so after the first picture every buffer
// comes from a thread's heap, which keeps the memory once it is freed: a
// fixed threshold keeps them mapped.
void ReturnLargeBuffersToTheSystem() { mallopt(M_MMAP_THRESHOLD, kMappedFromBytes); }

}  // namespace sorvane::platform
