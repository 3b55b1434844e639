#pragma once

#include <string>
#include <string_view>

#include "platform/types/StatusSnapshot.h"

namespace sorvane::platform {

// Reads every figure anew from the system: a few small reads, never
// blocking. A figure the system has no counterpart for stays 0.
[[nodiscard]] StatusSnapshot ReadStatusSnapshot();

// The running system's own name for the report's version line, such as
// "Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64".
[[nodiscard]] std::string SystemVersionText();

// PRETTY_NAME from the text of an os-release file, unquoted; "Linux" when
// it names none, as the file's format prescribes.
[[nodiscard]] std::string OsReleasePrettyName(std::string_view osRelease);

}  // namespace sorvane::platform
