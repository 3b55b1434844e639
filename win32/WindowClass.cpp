/*
 * Registers a window class for the running module, filling in what the program's classes share.
 */
#include "win32/WindowClass.h"

namespace sorvane {

bool registerWindowClass(const wchar_t* name, const wchar_t* cursor, HBRUSH background, bool withIcon) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &DefWindowProcW;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.hCursor = ::LoadCursorW(nullptr, cursor);
    if (withIcon) windowClass.hIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = name;
    // False too when the name is already registered by this module.
    return ::RegisterClassExW(&windowClass) != 0;
}

}  // namespace sorvane
