#pragma once

#include <string>

#include <windows.h>

namespace sorvane::platform {

// The system's own text (UTF-8, in the user's language) for a Win32 error
// code or an HRESULT, without its final line break; empty when it has none.
[[nodiscard]] std::string systemErrorText(DWORD code);

}  // namespace sorvane::platform
