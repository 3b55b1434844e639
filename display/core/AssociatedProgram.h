#pragma once

#include <string>

namespace sorvane {

// Opens the picture at `path` (bytes) with the desktop's default
// application for its format as found in its content, when it is a raster
// picture; anything else does nothing. The file is closed before the other
// program starts, and every error is swallowed.
void OpenInAssociatedProgram(const std::string& path);

}  // namespace sorvane
