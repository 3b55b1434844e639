#pragma once

#include <windows.h>

#include "display/rules/FitRule.h"

namespace sorvane::win32 {

// An off-screen bitmap as large as the primary screen when it was made,
// never resized: a pane is composed in it and reaches the screen in one
// copy, so no partly drawn state is ever seen.
class ScreenBuffer {
public:
    ScreenBuffer();
    ~ScreenBuffer();
    ScreenBuffer(const ScreenBuffer&) = delete;
    ScreenBuffer& operator=(const ScreenBuffer&) = delete;

    [[nodiscard]] HDC dc() const { return dc_; }
    [[nodiscard]] PixelSize size() const { return size_; }
    // Fills (0, 0, width, height) with white.
    void clear(int width, int height) const;
    // Fills with white what of (0, 0, now) lies beyond (0, 0, before): the
    // part of a grown window that the buffer holds nothing for.
    void clearBeyond(PixelSize before, PixelSize now) const;
    // Copies (0, 0, width, height) to `target` at (x, y) with SRCCOPY.
    void copyTo(HDC target, int x, int y, int width, int height) const;

private:
    PixelSize size_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ oldBitmap_;
};

}  // namespace sorvane::win32
