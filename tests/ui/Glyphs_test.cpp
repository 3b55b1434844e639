/*
 * Draws glyphs and compares single pixels with the colours expected there. The table at the end
 * holds one named case for each pixel, and the one test body draws the glyph anew for each case,
 * checks its size and then compares either its transparency or its exact colour.
 */
#include "ui/Glyphs.h"

#include <ostream>
#include <string>

#include <QColor>

#include <gtest/gtest.h>

namespace sorvane {
namespace {

// Serves as a marker for "transparent": the test looks at its alpha alone, so a masked pixel may
// carry whatever red, green and blue it likes.
const QRgb kClear = qRgba(0, 0, 0, 0);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kGrey = qRgb(128, 128, 128);
const QRgb kSilver = qRgb(192, 192, 192);
const QRgb kWhite = qRgb(255, 255, 255);

// One pixel to check, counted from the glyph's top left, with x and y from 0 to 15.
struct PixelCase {
    const char* name;
    Glyphs::Index glyph;
    int x;
    int y;
    QRgb colour;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
// bytes.
void PrintTo(const PixelCase& c, std::ostream* out) { *out << c.name; }

class GlyphPixelTest : public testing::TestWithParam<PixelCase> {};

TEST_P(GlyphPixelTest, HasTheColourOfItsPart) {
    const PixelCase& c = GetParam();
    const QImage glyph = Glyphs::draw(c.glyph);
    // Must hold before the pixel is read, since the cases reach up to coordinate 15.
    ASSERT_EQ(glyph.size(), QSize(16, 16));
    const QRgb pixel = glyph.pixel(c.x, c.y);
    // The other colours come from qRgb and have alpha 255, so their exact comparison demands an
    // opaque pixel as well.
    if (qAlpha(c.colour) == 0)
        EXPECT_EQ(qAlpha(pixel), 0) << "masked out";
    else
        EXPECT_EQ(pixel, c.colour) << QColor::fromRgba(pixel).name(QColor::HexArgb).toStdString();
}

// Neighbouring cases pin an edge from both sides: in row 8 the plus is black from x = 6 to x = 10,
// while x = 5 is silver again. Pixel (8, 8) tells the two folder glyphs apart, silver without the
// plus and black with it. The lambda turns the names into test names, so they must be unique and
// hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Pixels, GlyphPixelTest,
    testing::Values(PixelCase{"FolderCornerMasked", Glyphs::Folder, 0, 0, kClear},
                    PixelCase{"FolderRightOfTabMasked", Glyphs::Folder, 10, 1, kClear},
                    PixelCase{"FolderBelowBodyMasked", Glyphs::Folder, 8, 14, kClear},
                    PixelCase{"FolderRightOfBodyMasked", Glyphs::Folder, 15, 8, kClear},
                    PixelCase{"FolderTabOutline", Glyphs::Folder, 5, 1, kBlack},
                    PixelCase{"FolderBodyTopOutline", Glyphs::Folder, 12, 3, kBlack},
                    PixelCase{"FolderBottomRightOutline", Glyphs::Folder, 14, 13, kBlack},
                    PixelCase{"FolderInnerLine", Glyphs::Folder, 3, 8, kGrey},
                    PixelCase{"FolderInnerLineBottom", Glyphs::Folder, 8, 12, kGrey},
                    PixelCase{"FolderFace", Glyphs::Folder, 8, 8, kSilver},
                    PixelCase{"PlusCentre", Glyphs::FolderWithSubfolders, 8, 8, kBlack},
                    PixelCase{"PlusLeftEnd", Glyphs::FolderWithSubfolders, 6, 8, kBlack},
                    PixelCase{"PlusRightEnd", Glyphs::FolderWithSubfolders, 10, 8, kBlack},
                    PixelCase{"PlusTopEnd", Glyphs::FolderWithSubfolders, 8, 6, kBlack},
                    PixelCase{"PlusBottomEnd", Glyphs::FolderWithSubfolders, 8, 10, kBlack},
                    PixelCase{"PlusLeavesCornerFace", Glyphs::FolderWithSubfolders, 7, 7, kSilver},
                    PixelCase{"PlusNoLonger", Glyphs::FolderWithSubfolders, 5, 8, kSilver},
                    PixelCase{"PlusKeepsOutline", Glyphs::FolderWithSubfolders, 2, 8, kBlack},
                    PixelCase{"SheetCornerMasked", Glyphs::File, 1, 1, kClear},
                    PixelCase{"SheetRightMasked", Glyphs::File, 14, 5, kClear},
                    PixelCase{"SheetBelowMasked", Glyphs::File, 5, 15, kClear},
                    PixelCase{"SheetOutline", Glyphs::File, 13, 14, kBlack},
                    PixelCase{"SheetInnerLine", Glyphs::File, 3, 10, kGrey},
                    PixelCase{"SheetHeaderBand", Glyphs::File, 8, 3, kSilver},
                    PixelCase{"SheetHeaderBandRow4", Glyphs::File, 8, 4, kSilver},
                    PixelCase{"SheetLineUnderHeader", Glyphs::File, 8, 5, kBlack},
                    PixelCase{"SheetBodyTop", Glyphs::File, 8, 6, kWhite},
                    PixelCase{"SheetBodyBottom", Glyphs::File, 8, 12, kWhite}),
    [](const testing::TestParamInfo<PixelCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace sorvane
