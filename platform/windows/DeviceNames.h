#pragma once

#include <string_view>

namespace sorvane::platform {

// Whether a path (UTF-16) leads to a device rather than to a file on a
// volume: the device namespace ("\\.\PIPE\x", "\\?\GLOBALROOT\..."), or a
// last component that Windows takes for a device in every folder (CON,
// NUL, COM1, LPT1, CONIN$, with any extension or trailing blanks). Such a
// path is never opened: opening a pipe already connects to its server.
[[nodiscard]] bool namesDevice(std::wstring_view path);

}  // namespace sorvane::platform
