#pragma once

#include <windows.h>

namespace sorvane::win32 {

// The main window's font: "ＭＳ ゴシック", 12 pixels high, Shift-JIS; where
// that is not installed, the first Japanese font of a few common ones that
// has the glyphs of kana and kanji. The caller deletes it.
[[nodiscard]] HFONT CreateMainFont();

}  // namespace sorvane::win32
