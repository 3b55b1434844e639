/*
 * Draws the row glyphs in code, without image resources. A predicate says which pixels belong to a
 * shape, shape() shades them by their distance from the edge, and folder() and sheet() supply the
 * outlines and inner colours. addGlyph then copies each pixel grid into a bitmap and lets the
 * image list derive the transparency from kOutside.
 */
#include "win32/Glyphs.h"

#include <array>

namespace sorvane::win32 {

namespace {

constexpr int kSize = 16;
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kDarkGrey = RGB(128, 128, 128);
constexpr COLORREF kSilver = RGB(192, 192, 192);
constexpr COLORREF kWhite = RGB(255, 255, 255);
// Never a glyph colour: what the mask makes transparent.
constexpr COLORREF kOutside = RGB(255, 0, 255);

using Pixels = std::array<std::array<COLORREF, kSize>, kSize>;  // [y][x]

// Both edges are inclusive, so 2 to 8 covers seven pixels.
bool inBox(int x, int y, int left, int top, int right, int bottom) {
    return x >= left && x <= right && y >= top && y <= bottom;
}

// The shape's pixels coloured by their ring: the outermost ring black, the
// next dark grey, the rest by `face`.
template <typename InShape, typename Face>
Pixels shape(InShape inShape, Face face) {
    Pixels pixels{};
    // Looks in growing squares around the pixel for one outside the shape, diagonals included. On
    // the sheet, whose left edge is x = 2, columns 2, 3 and 4 at mid-height give 1, 2 and 3.
    auto ring = [&](int x, int y) {
        for (int d = 1; d <= 2; ++d)
            for (int dy = -d; dy <= d; ++dy)
                for (int dx = -d; dx <= d; ++dx)
                    if (!inShape(x + dx, y + dy)) return d;
        return 3;
    };
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            if (!inShape(x, y)) {
                pixels[y][x] = kOutside;
                continue;
            }
            const int r = ring(x, y);
            pixels[y][x] = r == 1 ? kBlack : r == 2 ? kDarkGrey : face(x, y);
        }
    return pixels;
}

Pixels folder(bool plus) {
    // The tab and the body share row 3, so they count as one shape and no border is drawn between
    // them.
    Pixels pixels = shape([](int x, int y) { return inBox(x, y, 2, 1, 8, 3) || inBox(x, y, 2, 3, 14, 13); },
                          [](int, int) { return kSilver; });
    if (plus)
        for (int i = 6; i <= 10; ++i) {
            pixels[8][i] = kBlack;
            pixels[i][8] = kBlack;
        }
    return pixels;
}

Pixels sheet() {
    return shape([](int x, int y) { return inBox(x, y, 2, 1, 13, 14); },
                 [](int, int y) {
                     // Rows 1 and 2 are border rings, so the silver band shows on rows 3 and 4,
                     // above the black line.
                     if (y <= 4) return kSilver;
                     if (y == 5) return kBlack;
                     return kWhite;
                 });
}

void addGlyph(HIMAGELIST list, const Pixels& pixels) {
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    // Made compatible with the screen, because a new memory DC holds a monochrome bitmap and would
    // yield another. It is selected out again before ImageList_AddMasked reads it.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, kSize, kSize);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) ::SetPixelV(dc, x, y, pixels[y][x]);
    ::SelectObject(dc, old);
    ::ImageList_AddMasked(list, bitmap, kOutside);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
}

}  // namespace

HIMAGELIST CreateGlyphList() {
    // The images take indices 0, 1 and 2 in the order they are added, which must match the Glyph
    // enum.
    HIMAGELIST list = ::ImageList_Create(kSize, kSize, ILC_COLOR24 | ILC_MASK, 3, 0);
    addGlyph(list, folder(true));
    addGlyph(list, folder(false));
    addGlyph(list, sheet());
    return list;
}

}  // namespace sorvane::win32
