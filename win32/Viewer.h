#pragma once

#include <functional>
#include <memory>
#include <string>

#include <windows.h>

#include "win32/ScreenBuffer.h"

namespace sorvane::win32 {

class PictureSource;

// The viewer: an always-on-top window that shows one picture at its own
// pixel size, with scroll bars when the picture is larger than the window.
// The picture is decoded on a worker thread; until it is, the window keeps
// what it showed, and its scroll range follows the picture once decoded.
// Closing it only hides it; it keeps its picture, place and scroll
// position for the next showing.
class TForm2 {
public:
    static constexpr wchar_t kClassName[] = L"TForm2";

    // Created hidden. `fileExists` is the listing's file test; `mainWindow`
    // is the window it is centred over the first time it is shown.
    TForm2(std::function<bool(const std::string&)> fileExists, HWND mainWindow);
    ~TForm2();
    TForm2(const TForm2&) = delete;
    TForm2& operator=(const TForm2&) = delete;

    [[nodiscard]] HWND handle() const { return hwnd_; }
    // Shows `path` (bytes): its path as the caption, shown, in front and
    // active, painted at once; sized to the picture when it is one, as soon
    // as it is decoded.
    void ShowPicture(const std::string& path);
    // Whether a decode is still waiting, running or not yet taken in.
    [[nodiscard]] bool decoding() const;

private:
    static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    // Composes the picture in the buffer; true when it resized the paint box.
    bool compose();
    void paint(HDC dc) const;
    void updateScrollBars();
    void scroll(int bar, WORD request);

    std::function<bool(const std::string&)> fileExists_;
    HWND main_;
    ScreenBuffer ViewerBuffer;
    HWND hwnd_ = nullptr;
    std::string ViewerPicture;
    PixelSize paintBox_{350, 355};
    // The paint box size last composed in the buffer.
    PixelSize composed_;
    bool placed_ = false;
    std::unique_ptr<PictureSource> source_;
};

}  // namespace sorvane::win32
