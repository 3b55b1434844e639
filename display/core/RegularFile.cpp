/*
 * Opening is delegated to the platform layer; the existence test relies on stat alone.
 */
#include "display/core/RegularFile.h"

#include <sys/stat.h>

#include "platform/OpenRegularFile.h"

namespace sorvane {

int openRegularFile(const std::string& path) { return platform::openRegularFileForReading(path); }

bool regularFileExists(const std::string& path) {
    struct stat status {};
    // A dangling link fails stat and gives false.
    return !path.empty() && ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace sorvane
