#pragma once

#include <functional>
#include <string>

#include <windows.h>

#include "win32/ScreenBuffer.h"

namespace sorvane::win32 {

class PictureDecoder;

// The viewer: an always-on-top window that shows one picture at its own
// pixel size, with scroll bars when the picture is larger than the window.
// Closing it only hides it; it keeps its picture, place and scroll
// position for the next showing.
class TForm2 {
public:
    static constexpr wchar_t kClassName[] = L"TForm2";

    // Created hidden. `fileExists` is the listing's file test; `mainWindow`
    // is the window it is centred over the first time it is shown.
    TForm2(const PictureDecoder& decoder, std::function<bool(const std::string&)> fileExists,
           HWND mainWindow);
    ~TForm2();
    TForm2(const TForm2&) = delete;
    TForm2& operator=(const TForm2&) = delete;

    [[nodiscard]] HWND handle() const { return hwnd_; }
    // Shows `path` (bytes): sized to the picture when it is one, its path
    // as the caption, shown, in front and active, painted at once.
    void ShowPicture(const std::string& path);

private:
    static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void paint(HDC dc) const;
    void updateScrollBars();
    void scroll(int bar, WORD request);

    const PictureDecoder& decoder_;
    std::function<bool(const std::string&)> fileExists_;
    HWND main_;
    ScreenBuffer ViewerBuffer;
    HWND hwnd_ = nullptr;
    std::string ViewerPicture;
    PixelSize paintBox_{350, 355};
    bool placed_ = false;
};

}  // namespace sorvane::win32
