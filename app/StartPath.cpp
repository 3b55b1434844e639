#include "app/StartPath.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include <sys/stat.h>

namespace sorvane {

namespace {

struct FreeDeleter {
    void operator()(char* p) const { std::free(p); }
};

// The absolute path of the folder at `path`, links resolved; empty when
// there is none.
std::string resolvedFolder(const std::string& path) {
    std::unique_ptr<char, FreeDeleter> resolved(::realpath(path.c_str(), nullptr));
    return resolved ? std::string(resolved.get()) : std::string();
}

}  // namespace

std::optional<StartItem> StartItemFor(const char* argument) {
    if (argument == nullptr) return std::nullopt;
    const std::string path(argument);
    if (path.empty() || path == "/starup") return std::nullopt;

    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    if (S_ISDIR(status.st_mode)) {
        std::string folder = resolvedFolder(path);
        if (folder.empty()) return std::nullopt;
        return StartItem{std::move(folder), {}};
    }
    if (!S_ISREG(status.st_mode)) return std::nullopt;

    // The file keeps its own name, a link included, as its folder lists it.
    const std::string::size_type slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string parent = slash == std::string::npos ? std::string(".")
                               : slash == 0               ? std::string("/")
                                                          : path.substr(0, slash);
    std::string folder = resolvedFolder(parent);
    if (folder.empty()) return std::nullopt;
    std::string file = (folder == "/" ? folder : folder + "/") + name;
    return StartItem{std::move(folder), std::move(file)};
}

}  // namespace sorvane
