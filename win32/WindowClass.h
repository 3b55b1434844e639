#pragma once

#include <windows.h>

namespace sorvane {

// Registers the program's window class `name` with the default window
// procedure (each window of the class installs its own), the mouse cursor
// `cursor`, the background `background` (nullptr for a window that paints
// every pixel itself) and, for a top-level window, the application icon.
// Returns whether the class is registered.
bool registerWindowClass(const wchar_t* name, const wchar_t* cursor, HBRUSH background, bool withIcon);

}  // namespace sorvane
