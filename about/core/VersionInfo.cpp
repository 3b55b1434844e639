/*
 * Forwards the version-string lookup to the platform layer, which takes the path first.
 */
#include "about/core/VersionInfo.h"

#include "platform/VersionStrings.h"

namespace sorvane {

std::string GetVersionInfoString(std::string_view key, const std::string& path) {
    return platform::ExecutableVersionString(path, key);
}

}  // namespace sorvane
