#pragma once

#include <vector>

#include <windows.h>

namespace sorvane::win32 {

// While it lives, the program's shown windows take no input (they still
// repaint), as while a message box or the about window is open; `except`
// is left to the box that disables it itself. They are enabled again when
// it goes.
class ModalScope {
public:
    explicit ModalScope(HWND except = nullptr);
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    std::vector<HWND> disabled_;
};

}  // namespace sorvane::win32
