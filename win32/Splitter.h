#pragma once

#include <functional>

#include <windows.h>

namespace sorvane::win32 {

// A vertical splitter bar between two panes: dragging it shows a patterned
// line that follows the pointer, and the new place applies on release.
class Splitter {
public:
    static constexpr int kWidth = 5;

    // `dropped` gets the x of the bar's left edge in the parent's client
    // area where the drag ended.
    Splitter(HWND parent, std::function<void(int)> dropped);
    [[nodiscard]] HWND handle() const { return hwnd_; }

private:
    static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void drawLine(int x) const;
    [[nodiscard]] int parentX(LPARAM lParam) const;

    HWND parent_;
    std::function<void(int)> dropped_;
    HWND hwnd_;
    int grab_ = 0;
    int lineX_ = -1;
};

}  // namespace sorvane::win32
