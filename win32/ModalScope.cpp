/*
 * Disables the thread's visible top-level windows, except one, while the object lives. Windows
 * already disabled are not recorded, so an inner scope's end does not enable what an outer one
 * disabled.
 */
#include "win32/ModalScope.h"

#include <algorithm>

namespace sorvane::win32 {

ModalScope::ModalScope(HWND except) {
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM list) {
            auto& windows = *reinterpret_cast<std::vector<HWND>*>(list);
            if (::IsWindowVisible(window) && ::IsWindowEnabled(window)) windows.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&disabled_));
    std::erase(disabled_, except);
    for (HWND window : disabled_) ::EnableWindow(window, FALSE);
}

ModalScope::~ModalScope() {
    for (HWND window : disabled_) ::EnableWindow(window, TRUE);
}

}  // namespace sorvane::win32
