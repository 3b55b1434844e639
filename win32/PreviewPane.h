#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "win32/ScreenBuffer.h"

namespace sorvane::win32 {

class PictureSource;

// The preview pane: a child window that shows the current picture scaled
// down to fit, anchored at its top-left corner and never enlarged. The
// picture is decoded on a worker thread; until it is, the pane keeps what
// it showed. Every paint composes the whole pane in the buffer and copies
// it in one step; nothing erases the pane first.
class PreviewPane {
public:
    // `currentPicture` gives the path to show (bytes; empty shows white),
    // `ahead` the paths to decode once it is shown.
    PreviewPane(HWND parent, std::function<std::string()> currentPicture,
                std::function<std::vector<std::string>()> ahead = {});
    ~PreviewPane();
    PreviewPane(const PreviewPane&) = delete;
    PreviewPane& operator=(const PreviewPane&) = delete;

    [[nodiscard]] HWND handle() const { return hwnd_; }
    // Paints the pane now, before returning, when it is on screen.
    void repaintNow() const;
    // Whether a decode is still waiting, running or not yet taken in.
    [[nodiscard]] bool decoding() const;

private:
    static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void paint(HDC target);
    void decoded();

    std::function<std::string()> currentPicture_;
    std::function<std::vector<std::string>()> ahead_;
    ScreenBuffer buffer_;
    // The pane size last composed in the buffer.
    PixelSize composed_;
    HWND hwnd_;
    std::unique_ptr<PictureSource> source_;
};

}  // namespace sorvane::win32
