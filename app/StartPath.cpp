/*
 * Turns the command line's path into the folder to show and, for a file, the file within it. The
 * path's attributes decide between the two, and a step that fails ends in no item.
 */
#include "app/StartPath.h"

#include <string>

#include "platform/FileSystem.h"
#include "platform/PathRules.h"
#include "platform/ResolvedPath.h"

namespace sorvane {

std::optional<StartItem> StartItemFor(const char* argument) {
    if (argument == nullptr) return std::nullopt;
    const std::string path(argument);
    if (path.empty() || path == "/starup") return std::nullopt;

    const std::optional<platform::Attributes> attributes = platform::nativeFileSystem().attributes(path);
    // An item flagged as system is refused just like a missing one.
    if (!attributes || attributes->system) return std::nullopt;
    if (attributes->directory) {
        std::string folder = platform::ResolvedPath(path);
        if (folder.empty()) return std::nullopt;
        return StartItem{std::move(folder), {}};
    }

    // The file keeps its own name, a link included, as its folder lists it.
    const platform::PathRules& rules = platform::nativePathRules();
    const std::string name = rules.lastComponent(path);
    std::string parent = rules.folderPart(path);
    // A bare name can leave the parent empty; "." then stands for the working folder.
    std::string folder = platform::ResolvedPath(parent.empty() ? std::string(".") : parent);
    if (folder.empty()) return std::nullopt;
    // Built before the return below moves folder away.
    std::string file = rules.withTrailingDelimiter(folder) + name;
    return StartItem{std::move(folder), std::move(file)};
}

}  // namespace sorvane
