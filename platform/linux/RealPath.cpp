/*
 * Resolves a path with realpath, whose malloc'd result must go to free; a path that does not exist
 * gives an empty string.
 */
#include <cstdlib>
#include <memory>

#include "platform/ResolvedPath.h"

namespace sorvane::platform {

std::string ResolvedPath(const std::string& path) {
    if (path.empty()) return {};
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    return resolved ? std::string(resolved.get()) : std::string();
}

}  // namespace sorvane::platform
