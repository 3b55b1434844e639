/*
 * Splits paths by the shared POSIX rules; only the file name has trailing slashes stripped first.
 */
#include "platform/linux/PathParts.h"

#include "platform/PathRules.h"

namespace sorvane::platform {

// Stopping at one byte keeps the root: "//" becomes "/".
std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && PathRules::posix().endsWithDelimiter(path)) path.pop_back();
    return path;
}

std::string fileNameOf(std::string_view path) {
    return PathRules::posix().lastComponent(withoutTrailingSlashes(std::string(path)));
}

std::string folderOf(std::string_view path) { return PathRules::posix().folderPart(path); }

}  // namespace sorvane::platform
