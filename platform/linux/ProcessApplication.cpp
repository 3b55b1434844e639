#include "platform/Application.h"

#include <array>
#include <cctype>

#include <malloc.h>
#include <unistd.h>

#include "platform/PathRules.h"

namespace sorvane::platform {

namespace {

// For the window's thread and the decoding threads together.
constexpr int kHeaps = 2;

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

// glibc gives each thread that allocates a heap of its own, up to eight a
// core, and a heap keeps what is freed in it for its next allocations: the
// pictures of megabytes freed on the decoding threads would stay in as
// many heaps. A couple of heaps shared by all keep the process near what
// it holds, still reusing freed blocks without asking the system again.
void ShareHeapsAmongThreads() { mallopt(M_ARENA_MAX, kHeaps); }

}  // namespace sorvane::platform
