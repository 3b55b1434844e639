#pragma once

#include <windows.h>

namespace sorvane::win32 {

// The about window: the program's version details and a live report of
// the machine's memory and of the program's own process, read anew every
// 500 ms. Modal: `owner` takes no input until it is closed, and this
// returns then.
void ShowAboutBox(HWND owner);

}  // namespace sorvane::win32
