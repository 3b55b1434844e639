/*
 * Paints the row glyphs in code instead of loading images. A shape is a test that says which
 * pixels of a 16 x 16 grid belong to it; drawOutlined() works out the outline and shading from
 * that test, and the constructor turns each finished image into a pixmap once.
 */
#include "ui/Glyphs.h"

#include <functional>

#include <QColor>

namespace sorvane {

namespace {

constexpr int kSize = 16;
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kDarkGrey = qRgb(128, 128, 128);
const QRgb kSilver = qRgb(192, 192, 192);
const QRgb kWhite = qRgb(255, 255, 255);

using Shape = std::function<bool(int x, int y)>;

// Pixels off the grid count as outside, so neighbour tests may ask for -1 or 16, and a shape
// reaching the edge is still outlined there.
bool inside(const Shape& shape, int x, int y) {
    return x >= 0 && y >= 0 && x < kSize && y < kSize && shape(x, y);
}

// Looks at the eight neighbours, diagonals included, but not at the pixel itself.
bool touches(int x, int y, const std::function<bool(int, int)>& test) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if ((dx != 0 || dy != 0) && test(x + dx, y + dy)) return true;
    return false;
}

// A shape in a one-pixel black outline with a one-pixel dark-grey line
// inside it; `face` colours the rest.
void drawOutlined(QImage& image, const Shape& shape, const std::function<QRgb(int x, int y)>& face) {
    auto outline = [&](int x, int y) {
        return inside(shape, x, y) && touches(x, y, [&](int nx, int ny) { return !inside(shape, nx, ny); });
    };
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (!inside(shape, x, y)) continue;
            if (outline(x, y))
                image.setPixel(x, y, kBlack);
            else if (touches(x, y, outline))
                image.setPixel(x, y, kDarkGrey);
            else
                image.setPixel(x, y, face(x, y));
        }
    }
}

void drawFolder(QImage& image) {
    // A tab at the upper left on a body.
    drawOutlined(
        image,
        [](int x, int y) {
            // Both rectangles include row 3, which joins them into one shape with no outline
            // between tab and body.
            return (x >= 2 && x <= 8 && y >= 1 && y <= 3) || (x >= 2 && x <= 14 && y >= 3 && y <= 13);
        },
        [](int, int) { return kSilver; });
}

void drawPlus(QImage& image) {
    for (int i = 6; i <= 10; ++i) {
        image.setPixel(i, 8, kBlack);
        image.setPixel(8, i, kBlack);
    }
}

void drawSheet(QImage& image) {
    drawOutlined(
        image, [](int x, int y) { return x >= 2 && x <= 13 && y >= 1 && y <= 14; },
        [](int, int y) {
            // Rows 1 and 2 already went to the outline and the grey line, so silver shows in rows
            // 3 and 4, and white in rows 6 to 12.
            if (y <= 4) return kSilver;  // header band
            if (y == 5) return kBlack;
            return kWhite;
        });
}

}  // namespace

Glyphs::Glyphs() {
    // QPixmap needs a running QGuiApplication, unlike draw().
    for (Index index : {FolderWithSubfolders, Folder, File})
        pixmaps_[static_cast<std::size_t>(index)] = QPixmap::fromImage(draw(index));
}

QImage Glyphs::draw(Index index) {
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and the shapes write none outside themselves.
    image.fill(Qt::transparent);
    switch (index) {
        case FolderWithSubfolders:
            drawFolder(image);
            drawPlus(image);
            break;
        case Folder:
            drawFolder(image);
            break;
        case File:
            drawSheet(image);
            break;
    }
    return image;
}

}  // namespace sorvane
