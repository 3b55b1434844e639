#pragma once

#include <functional>
#include <string>

#include <windows.h>

#include "win32/ScreenBuffer.h"

namespace sorvane::win32 {

class PictureDecoder;

// The preview pane: a child window that shows the current picture scaled
// down to fit, anchored at its top-left corner and never enlarged. Every
// paint decodes the file again, composes the whole pane in the buffer and
// copies it in one step; nothing erases the pane first.
class PreviewPane {
public:
    // `currentPicture` gives the path to show (bytes; empty shows white).
    PreviewPane(HWND parent, const PictureDecoder& decoder, std::function<std::string()> currentPicture);
    ~PreviewPane();
    PreviewPane(const PreviewPane&) = delete;
    PreviewPane& operator=(const PreviewPane&) = delete;

    [[nodiscard]] HWND handle() const { return hwnd_; }
    // Paints the pane now, before returning, when it is on screen.
    void repaintNow() const;

private:
    static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void paint(HDC target) const;

    const PictureDecoder& decoder_;
    std::function<std::string()> currentPicture_;
    ScreenBuffer buffer_;
    HWND hwnd_;
};

}  // namespace sorvane::win32
