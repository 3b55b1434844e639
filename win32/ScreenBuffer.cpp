/*
 * Keeps one memory bitmap, and the device context it stays selected in, for the object's whole
 * life. Callers draw through the context, and the finished pixels then go to a window in one
 * BitBlt.
 */
#include "win32/ScreenBuffer.h"

#include <algorithm>

namespace sorvane::win32 {

ScreenBuffer::ScreenBuffer() : size_{::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)} {
    HDC screen = ::GetDC(nullptr);
    dc_ = ::CreateCompatibleDC(screen);
    // Made from the screen's context, since a new memory context would give a monochrome bitmap.
    bitmap_ = ::CreateCompatibleBitmap(screen, size_.width, size_.height);
    ::ReleaseDC(nullptr, screen);
    oldBitmap_ = ::SelectObject(dc_, bitmap_);
}

ScreenBuffer::~ScreenBuffer() {
    ::SelectObject(dc_, oldBitmap_);
    ::DeleteObject(bitmap_);
    ::DeleteDC(dc_);
}

void ScreenBuffer::clear(int width, int height) const {
    const RECT area{0, 0, width, height};
    ::FillRect(dc_, &area, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
}

void ScreenBuffer::clearBeyond(PixelSize before, PixelSize now) const {
    const RECT right{before.width, 0, now.width, now.height};
    // Stops at the old width so as not to overlap the right strip: from 100x100 to 150x120 it
    // covers x 0 to 100, y 100 to 120.
    const RECT below{0, before.height, std::min(before.width, now.width), now.height};
    HBRUSH white = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    if (right.left < right.right && right.top < right.bottom) ::FillRect(dc_, &right, white);
    if (below.left < below.right && below.top < below.bottom) ::FillRect(dc_, &below, white);
}

void ScreenBuffer::copyTo(HDC target, int x, int y, int width, int height) const {
    ::BitBlt(target, x, y, width, height, dc_, 0, 0, SRCCOPY);
}

}  // namespace sorvane::win32
