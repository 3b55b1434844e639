/*
 * Picks the first face in a fixed order of preference that can draw Japanese. CreateFontW
 * substitutes another font for a missing face instead of failing, so each candidate is tested by
 * its glyphs.
 */
#include "win32/MainFont.h"

#include <array>

namespace sorvane::win32 {

namespace {

HFONT fontNamed(const wchar_t* face) {
    // The negative height asks for 12 pixels of character height, without internal leading.
    return ::CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, face);
}

// Whether the font draws Japanese text with glyphs of its own; a font
// mapper's stand-in without them draws boxes.
bool drawsJapanese(HFONT font) {
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, font);
    const wchar_t sample[] = L"フォルダ表";
    WORD glyphs[5] = {};
    // The flag makes a missing glyph come back as 0xFFFF; one such among the five rejects the
    // font.
    const DWORD found = ::GetGlyphIndicesW(dc, sample, 5, glyphs, GGI_MARK_NONEXISTING_GLYPHS);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    if (found == GDI_ERROR) return false;
    for (const WORD glyph : glyphs)
        if (glyph == 0xFFFF) return false;
    return true;
}

}  // namespace

HFONT CreateMainFont() {
    constexpr std::array<const wchar_t*, 6> faces = {L"ＭＳ ゴシック", L"MS Gothic", L"IPAGothic",
                                                     L"IPAゴシック",   L"Yu Gothic", L"Meiryo"};
    for (const wchar_t* face : faces) {
        HFONT font = fontNamed(face);
        if (font != nullptr && drawsJapanese(font)) return font;
        if (font != nullptr) ::DeleteObject(font);
    }
    // No face passed, so the first is returned untested.
    return fontNamed(faces[0]);
}

}  // namespace sorvane::win32
