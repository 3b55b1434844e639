#pragma once

#include <windows.h>

#include <commctrl.h>

namespace sorvane::win32 {

// The rows' glyphs, 16 x 16 pixels each, in an image list with their masks
// (everything outside the shape is transparent).
enum Glyph : int {
    FolderWithSubfolders = 0,
    Folder = 1,
    File = 2,
};

// A new image list holding the three glyphs at their indices; the caller
// destroys it.
[[nodiscard]] HIMAGELIST CreateGlyphList();

}  // namespace sorvane::win32
