#pragma once

#include <string>

namespace sorvane::platform {

// Asks the desktop's file manager to show the properties of the file at
// `path` (bytes). Returns at once; silent when no file manager answers.
void ShowFileProperties(const std::string& path);

}  // namespace sorvane::platform
