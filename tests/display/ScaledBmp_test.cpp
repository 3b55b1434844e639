// The BMP reader of the program's own against Qt's: every stored form that
// Qt's reader takes gives what the pane showed when Qt decoded the whole
// picture and it was scaled smoothly.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "display/core/RasterPicture.h"
#include "display/core/ScaledDecoders.h"
#include "tests/display/BmpFile.h"
#include "tests/display/SmoothReference.h"
#include "tests/support/TempTree.h"

namespace sorvane {
namespace {

using test::BmpLayout;

// Callers tell three outcomes apart: no value means the form is left to Qt's reader, a null image
// means a damaged file, and anything else is the scaled picture. A buffer that fails to open gives
// the null image, not the empty optional.
std::optional<QImage> decodeBmp(const std::string& bytes, QSize target) {
    QByteArray data = QByteArray::fromStdString(bytes);
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly)) return QImage();
    return decodeScaledDirectly("bmp", buffer, target);
}

// Sixteen colours, two of each channel and a darker half.
std::vector<QRgb> sixteenColours() {
    std::vector<QRgb> colours;
    for (int i = 0; i < 16; ++i) {
        // Bit 3 halves all three channels, and bits 0 to 2 pick the high or low value of red,
        // green and blue. Index 9 has bits 3 and 0 set, so it gives 220/2, 30/2 and 40/2, that is
        // (110, 15, 20).
        const int dim = (i & 8) != 0 ? 2 : 1;
        colours.push_back(qRgb(((i & 1) != 0 ? 220 : 20) / dim, ((i & 2) != 0 ? 200 : 30) / dim,
                               ((i & 4) != 0 ? 230 : 40) / dim));
    }
    return colours;
}

std::vector<QRgb> cubeColours() {
    std::vector<QRgb> colours;
    // The index is read as three base-6 digits, each scaled by 51 to span 0 to 255: 100 has the
    // digits 2, 4, 4 and gives (102, 204, 204). The 40 greys added next fill an 8-bit palette to
    // 256 entries; the greys 0, 102 and 204 repeat colours of the cube.
    for (int i = 0; i < 216; ++i) colours.push_back(qRgb(i / 36 * 51, i / 6 % 6 * 51, i % 6 * 51));
    for (int i = 0; i < 40; ++i) colours.push_back(qRgb(i * 6, i * 6, i * 6));
    return colours;
}

// The rows of `image`, top row first, as indices into `palette`.
std::vector<std::vector<int>> rowsOf(const QImage& image, const std::vector<QRgb>& palette) {
    return test::indicesOf(image, palette);
}

// Needed for top-down files: the row writers put the last row they are given first, as a bottom-up
// BMP wants, so reversing the list beforehand makes the picture's top row the first one stored.
std::vector<std::vector<int>> reversed(std::vector<std::vector<int>> rows) {
    return {rows.rbegin(), rows.rend()};
}

// The height is left positive, which in a BMP means rows stored bottom up; cases that store them
// top down negate it afterwards. Compression 0 is plain pixels, 1 and 2 are run-length codes for 8
// and 4 bits, and 3 is bit fields with masks.
BmpLayout sized(const QImage& image, int bits, std::uint32_t compression = 0) {
    BmpLayout b;
    b.bits = bits;
    b.compression = compression;
    b.width = image.width();
    b.height = image.height();
    return b;
}

// Drops the alpha byte, so that 0xFF102030 becomes 0x102030, for 24-bit rows, whose pixels have no
// room for it.
std::uint32_t rgb(QRgb p) { return p & 0xFFFFFFU; }
std::uint32_t argb(QRgb p) { return p; }

struct BmpCase {
    const char* name;
    // A plain function pointer is enough because the builders in the table capture nothing.
    std::string (*file)(const QImage&);
    // Asks for a scene with alpha. It is also set for a case whose header declares no alpha mask,
    // so that the stored top byte varies there and a reader that used it would be noticed.
    bool translucent = false;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in its messages instead
// of the raw bytes of the struct.
void PrintTo(const BmpCase& c, std::ostream* out) { *out << c.name; }

// The builders start from the same kind of scene and differ in header and packing. Where a palette
// holds fewer entries than the bit depth can index, coloursUsed gives the count; full palettes of
// 2, 16 or 256 entries leave it at its default.
const BmpCase kCases[] = {
    {"OneBit",
     [](const QImage& image) {
         BmpLayout b = sized(image, 1);
         b.palette = {qRgb(250, 250, 240), qRgb(10, 20, 30)};
         b.pixels = test::packedIndexRows(rowsOf(image, b.palette), 1);
         return test::bmpFile(b);
     }},
    {"OneBitOneColour",  // index 1 beyond the palette: white
     [](const QImage& image) {
         BmpLayout b = sized(image, 1);
         b.palette = {qRgb(200, 0, 0)};
         b.coloursUsed = 1;
         // The indices are found against two colours although the file stores one, so that pixels
         // can carry index 1 with no entry behind it.
         b.pixels = test::packedIndexRows(rowsOf(image, {qRgb(0, 0, 0), qRgb(255, 255, 255)}), 1);
         return test::bmpFile(b);
     }},
    {"FourBits",
     [](const QImage& image) {
         BmpLayout b = sized(image, 4);
         b.palette = sixteenColours();
         b.pixels = test::packedIndexRows(rowsOf(image, b.palette), 4);
         return test::bmpFile(b);
     }},
    {"FourBitsShortPalette",  // indices beyond six colours: transparent
     [](const QImage& image) {
         BmpLayout b = sized(image, 4);
         const std::vector<QRgb> all = sixteenColours();
         // The pixels are still indexed against all sixteen colours, so any index from 6 to 15
         // points past the stored entries.
         b.palette.assign(all.begin(), all.begin() + 6);
         b.coloursUsed = 6;
         b.pixels = test::packedIndexRows(rowsOf(image, all), 4);
         return test::bmpFile(b);
     }},
    {"EightBitsShortPalette",
     [](const QImage& image) {
         BmpLayout b = sized(image, 8);
         const std::vector<QRgb> all = cubeColours();
         // As with the short 4-bit palette, the indices come from the full list, and those from
         // 150 to 255 have no stored colour.
         b.palette.assign(all.begin(), all.begin() + 150);
         b.coloursUsed = 150;
         b.pixels = test::packedIndexRows(rowsOf(image, all), 8);
         return test::bmpFile(b);
     }},
    {"SixteenBits555",
     [](const QImage& image) {
         BmpLayout b = sized(image, 16);
         b.pixels = test::packedWordRows(image, 16, [](QRgb p) {
             // Each channel keeps its top five bits, with bit 15 unused. The colour (220, 200,
             // 230) becomes 27, 25 and 28, packed as 0x6F3C.
             return static_cast<std::uint32_t>((qRed(p) >> 3) << 10 | (qGreen(p) >> 3) << 5 | qBlue(p) >> 3);
         });
         return test::bmpFile(b);
     }},
    {"SixteenBitFields565",
     [](const QImage& image) {
         BmpLayout b = sized(image, 16, 3);
         // Green has six bits here against five for red and blue, which is why the packing below
         // shifts it down by 2 and the others by 3. Masks and shifts must be changed together.
         b.red = 0xF800;
         b.green = 0x07E0;
         b.blue = 0x001F;
         b.pixels = test::packedWordRows(image, 16, [](QRgb p) {
             return static_cast<std::uint32_t>((qRed(p) >> 3) << 11 | (qGreen(p) >> 2) << 5 | qBlue(p) >> 3);
         });
         return test::bmpFile(b);
     }},
    {"SixteenBitFieldsWithAlphaBit",
     [](const QImage& image) {
         BmpLayout b = sized(image, 16, 3);
         // The 124-byte header has a field for the alpha mask, which the classic 40-byte one
         // lacks.
         b.infoSize = 124;
         b.alpha = 0x8000;
         b.red = 0x7C00;
         b.green = 0x03E0;
         b.blue = 0x001F;
         b.pixels = test::packedWordRows(image, 16, [](QRgb p) {
             // One bit can say only opaque or transparent, so alpha is cut at half: 128 sets the
             // bit and 127 leaves it clear.
             return static_cast<std::uint32_t>((qAlpha(p) >= 128 ? 0x8000 : 0) | (qRed(p) >> 3) << 10 |
                                               (qGreen(p) >> 3) << 5 | qBlue(p) >> 3);
         });
         return test::bmpFile(b);
     },
     true},
    {"ThirtyTwoBitFieldsInByteOrder",
     [](const QImage& image) {
         BmpLayout b = sized(image, 32, 3);
         // Red sits in the lowest byte, so the stored bytes run red, green, blue, the reverse of
         // the usual BMP order. A reader that ignored the masks would swap red and blue.
         b.red = 0x000000FF;
         b.green = 0x0000FF00;
         b.blue = 0x00FF0000;
         b.pixels = test::packedWordRows(image, 32, [](QRgb p) {
             // The constant fills the top byte, which no colour mask covers and no alpha mask
             // claims. It must not show up as translucency.
             return static_cast<std::uint32_t>(qRed(p) | qGreen(p) << 8 | qBlue(p) << 16 | 0x55000000);
         });
         return test::bmpFile(b);
     }},
    {"ThirtyTwoBitFieldsOfTenBits",  // wider than a byte: the low byte of too small a scale
     [](const QImage& image) {
         BmpLayout b = sized(image, 32, 3);
         b.red = 0x3FF00000;
         b.green = 0x000FFC00;
         b.blue = 0x000003FF;
         b.pixels = test::packedWordRows(image, 32, [](QRgb p) {
             // Each 8-bit value goes into the upper eight bits of its ten-bit field, leaving the
             // lower two zero: a red of 200 is stored as 800 out of 1023.
             return static_cast<std::uint32_t>(qRed(p) << 22 | qGreen(p) << 12 | qBlue(p) << 2);
         });
         return test::bmpFile(b);
     }},
    {"ThirtyTwoBitFieldsWithAlpha",
     [](const QImage& image) {
         BmpLayout b = sized(image, 32, 3);
         b.infoSize = 124;
         b.red = 0x00FF0000;
         b.green = 0x0000FF00;
         b.blue = 0x000000FF;
         b.alpha = 0xFF000000;
         b.pixels = test::packedWordRows(image, 32, argb);
         return test::bmpFile(b);
     },
     true},
    {"ThirtyTwoBitsUncompressedWithAlphaMask",
     [](const QImage& image) {
         BmpLayout b = sized(image, 32);
         b.infoSize = 108;
         // Compression stays 0, so the alpha mask in the 108-byte header is the one thing that
         // tells this file from the next case, apart from the header size itself.
         b.alpha = 0xFF000000;
         b.pixels = test::packedWordRows(image, 32, argb);
         return test::bmpFile(b);
     },
     true},
    {"ThirtyTwoBitsUncompressedAlphaIgnored",
     [](const QImage& image) {
         BmpLayout b = sized(image, 32);
         // The pixel words are packed with their alpha, but the header declares no mask for it.
         // What the top byte then means is settled by comparing with Qt's decode.
         b.pixels = test::packedWordRows(image, 32, argb);
         return test::bmpFile(b);
     },
     true},
    {"TwentyFourBitsTopDownLongHeader",
     [](const QImage& image) {
         BmpLayout b = sized(image, 24);
         b.infoSize = 124;
         // The negative height announces rows stored top down. The picture is mirrored vertically
         // below to cancel the bottom-up order of the row writer.
         b.height = -image.height();
         b.pixels = test::packedWordRows(image.mirrored(false, true), 24, rgb);
         return test::bmpFile(b);
     }},
    {"EightBitsAfterLongHeader",
     [](const QImage& image) {
         BmpLayout b = sized(image, 8);
         // A palette follows the info header, so its place moves with the header's size; a reader
         // that assumed 40 bytes would take header fields for colours.
         b.infoSize = 108;
         b.palette = cubeColours();
         b.pixels = test::packedIndexRows(rowsOf(image, b.palette), 8);
         return test::bmpFile(b);
     }},
    {"Os2CoreHeader24Bits",
     [](const QImage& image) {
         BmpLayout b = sized(image, 24);
         // The 12-byte core header has no compression or mask fields, and its width and height are
         // 16-bit numbers.
         b.infoSize = 12;
         b.pixels = test::packedWordRows(image, 24, rgb);
         return test::bmpFile(b);
     }},
    {"Os2CoreHeaderPalette",
     [](const QImage& image) {
         BmpLayout b = sized(image, 8);
         // Palette entries after a core header take three bytes instead of four, so both the
         // palette's stride and the start of the pixels differ from the other 8-bit cases.
         b.infoSize = 12;
         b.palette = cubeColours();
         b.pixels = test::packedIndexRows(rowsOf(image, b.palette), 8);
         return test::bmpFile(b);
     }},
    {"Os2InfoHeaderPalette",
     [](const QImage& image) {
         BmpLayout b = sized(image, 4);
         b.infoSize = 64;
         b.palette = sixteenColours();
         b.pixels = test::packedIndexRows(rowsOf(image, b.palette), 4);
         return test::bmpFile(b);
     }},
    {"RunLength8",
     [](const QImage& image) {
         BmpLayout b = sized(image, 8, 1);
         b.palette = cubeColours();
         b.pixels = test::runLengthRows(rowsOf(image, b.palette), 8);
         return test::bmpFile(b);
     }},
    {"RunLength8TopDown",
     [](const QImage& image) {
         BmpLayout b = sized(image, 8, 1);
         b.height = -image.height();
         b.palette = cubeColours();
         // Both halves of the change are needed: the negated height alone would show the picture
         // upside down.
         b.pixels = test::runLengthRows(reversed(rowsOf(image, b.palette)), 8);
         return test::bmpFile(b);
     }},
    {"RunLength4",
     [](const QImage& image) {
         BmpLayout b = sized(image, 4, 2);
         b.palette = sixteenColours();
         b.pixels = test::runLengthRows(rowsOf(image, b.palette), 4);
         return test::bmpFile(b);
     }},
};

class BmpForms : public testing::TestWithParam<BmpCase> {
protected:
    test::TempTree tree;
};

// Each file is decoded at an uneven reduction, at its own size and down to a single pixel, and
// compared with a reduction of Qt's decode of the same bytes. The odd scene size matters for row
// padding: 301 pixels of 24 bits take 903 bytes and are padded to 904.
TEST_P(BmpForms, MatchTheSmoothReductionOfQtsWholeDecode) {
    const BmpCase& c = GetParam();
    const QImage original = test::scene({301, 203}, c.translucent);
    const std::string bytes = c.file(original);
    const QImage whole = QImage::fromData(QByteArray::fromStdString(bytes));
    // The reference is built from Qt's decode, so a form that Qt refuses would leave nothing to
    // compare with.
    ASSERT_FALSE(whole.isNull()) << "Qt takes this form";
    for (const QSize target : {QSize(97, 61), QSize(301, 203), QSize(1, 1)}) {
        SCOPED_TRACE(testing::Message() << target.width() << "x" << target.height());
        const std::optional<QImage> direct = decodeBmp(bytes, target);
        ASSERT_TRUE(direct.has_value()) << "left to the Qt reader";
        ASSERT_EQ(direct->size(), target);
        const test::Difference d = test::differenceOf(*direct, test::naiveReduction(bytes, target));
        EXPECT_LE(d.mean, 2.5);
        EXPECT_LE(d.largest, 48);
        // With one source pixel to each target pixel nothing is averaged, so the tolerances above
        // give way to exact equality.
        if (target == original.size()) {
            EXPECT_EQ(d.largest, 0) << "at its own size, every pixel as Qt decodes it";
        }
    }
    // And so through the raster test, as the preview decodes it.
    const RasterPicture picture = LoadRasterPicture(tree.writeFile("p.bmp", bytes));
    ASSERT_TRUE(picture.isRaster());
    // The optional is dereferenced without a check because the loop has already asserted that this
    // target gives a value.
    EXPECT_EQ(test::differenceOf(picture.decodeScaled({97, 61}), *decodeBmp(bytes, {97, 61})).largest, 0);
}

INSTANTIATE_TEST_SUITE_P(Stored, BmpForms, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<BmpCase>& param) {
                             // GoogleTest appends this to the test's name, so case names must be
                             // unique and hold only letters, digits and underscores.
                             return std::string(param.param.name);
                         });

// Run-length codes that leave pixels unwritten or write past a row's end,
// on a picture of 10 x 4 pixels decoded at its own size, so that every
// pixel shows.
struct RunLengthCase {
    const char* name;
    // Raw pixel data. A pair {n, i} writes n pixels of index i; after a 0, the byte 0 ends the
    // row, 1 ends the bitmap, 2 moves right and up by the next two bytes, and 3 or more announces
    // that many literal indices, padded to an even count.
    std::string codes;
    // The rows as shown, top first, as palette indices ('.' for 0); empty
    // when the codes are left to the Qt reader.
    std::vector<std::string> shown;
    // Set where the codes reach all 40 pixels, so that Qt's own picture can serve as a second
    // reference.
    bool qtWritesEveryPixel = false;
};

void PrintTo(const RunLengthCase& c, std::ostream* out) { *out << c.name; }

std::string codes(std::initializer_list<int> bytes) {
    std::string out;
    // Appending byte by byte keeps the zeros that a C string would end at, and the cast keeps the
    // bit pattern of values above 127, such as 200.
    for (int b : bytes) out.push_back(static_cast<char>(b));
    return out;
}

class RunLengthEscapes : public testing::TestWithParam<RunLengthCase> {};

// Index 0 is black, which is also the colour expected where no code wrote a pixel.
const std::vector<QRgb> kFour = {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 255)};

TEST_P(RunLengthEscapes, AreReadAsQtReadsThem) {
    const RunLengthCase& c = GetParam();
    BmpLayout b;
    b.bits = 8;
    b.compression = 1;
    b.width = 10;
    b.height = 4;
    b.palette = kFour;
    b.coloursUsed = 4;
    b.pixels = c.codes;
    const std::string bytes = test::bmpFile(b);
    const std::optional<QImage> direct = decodeBmp(bytes, {10, 4});
    // An empty table of rows means that the decoder must decline, and there is then no picture to
    // look at.
    if (c.shown.empty()) {
        EXPECT_FALSE(direct.has_value());
        return;
    }
    ASSERT_TRUE(direct.has_value());
    ASSERT_EQ(direct->size(), QSize(10, 4));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 10; ++x) {
            // The strings list the top row first while the codes begin with the bottom row, so the
            // first codes of a case describe its last string.
            const char index = c.shown[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            EXPECT_EQ(direct->pixel(x, y), kFour[index == '.' ? 0 : static_cast<std::size_t>(index - '0')])
                << x << "," << y;
        }
    if (c.qtWritesEveryPixel) {
        const QImage qt = QImage::fromData(QByteArray::fromStdString(bytes));
        EXPECT_EQ(test::differenceOf(*direct, qt).largest, 0);
    }
}

// Rows of 10 pixels are padded to 12 bytes, which separates the long runs: 12 ends in the padding
// and is accepted, 14 spills two pixels into the row before and is left to Qt. In
// DeltaSkipsRightAndUp two pixels are written, then the move by 3 and 2 leads to column 5 of the
// second row from the top. A move of 200 by 200 stops at the top right pixel.
INSTANTIATE_TEST_SUITE_P(
    Codes, RunLengthEscapes,
    testing::Values(RunLengthCase{"EndOfLineEarly",
                                  codes({10, 1, 0, 0, 3, 2, 0, 0, 10, 3, 0, 0, 4, 1, 0, 0, 0, 1}),
                                  {"1111......", "3333333333", "222.......", "1111111111"}},
                    RunLengthCase{"DeltaSkipsRightAndUp",
                                  codes({2, 1, 0, 2, 3, 2, 2, 3, 0, 1}),
                                  {"..........", ".....33...", "..........", "11........"}},
                    RunLengthCase{"EndOfBitmapLeavesTheRest",
                                  codes({0, 4, 1, 2, 3, 1, 0, 1}),
                                  {"..........", "..........", "..........", "1231......"}},
                    RunLengthCase{"DeltaBeyondTheEdgesStopsAtThem",
                                  codes({0, 2, 200, 200, 1, 3, 0, 1}),
                                  {".........3", "..........", "..........", ".........."}},
                    RunLengthCase{"FirstRowRunStopsAtItsEnd",
                                  codes({15, 1, 4, 2, 0, 0, 10, 2, 0, 0, 10, 3, 0, 0, 10, 1, 0, 1}),
                                  {"1111111111", "3333333333", "2222222222", "1111111111"},
                                  true},
                    RunLengthCase{"LaterRunIntoThePadding",
                                  codes({10, 1, 0, 0, 12, 2, 0, 0, 10, 3, 0, 0, 10, 1, 0, 1}),
                                  {"1111111111", "3333333333", "2222222222", "1111111111"},
                                  true},
                    RunLengthCase{
                        "AbsoluteRunOddLength",
                        codes({0, 3, 1, 2, 3, 0, 7, 2, 0, 0, 10, 3, 0, 0, 10, 1, 0, 0, 10, 2, 0, 1}),
                        {"2222222222", "1111111111", "3333333333", "1232222222"},
                        true},
                    RunLengthCase{"LaterRunIntoTheRowBefore", codes({10, 1, 0, 0, 14, 2, 0, 1}), {}}),
    [](const testing::TestParamInfo<RunLengthCase>& param) { return std::string(param.param.name); });

// A file cut short or damaged is the white pane; what declares more than
// the file holds allocates nothing for it; forms Qt refuses or that only
// the whole picture can follow stay with it.
TEST(ScaledBmp, DamagedFilesAndFormsLeftToQt) {
    const QImage original = test::scene({200, 150}, false);
    BmpLayout rle = sized(original, 8, 1);
    rle.palette = cubeColours();
    rle.pixels = test::runLengthRows(rowsOf(original, rle.palette), 8);
    const std::string runLength = test::bmpFile(rle);
    BmpLayout pal = sized(original, 8);
    // No pixels are given, so the file ends where its palette does.
    pal.palette = cubeColours();
    const std::string paletteOnly = test::bmpFile(pal);
    BmpLayout huge = sized(original, 24);
    huge.width = 1 << 20;
    // Both sizes fit the header's signed 32-bit fields, but their product times three bytes is far
    // beyond any memory, against 64 bytes of data.
    huge.height = 1 << 30;
    huge.pixels = std::string(64, '\0');
    BmpLayout wideRunLength = rle;
    wideRunLength.width = (1 << 20) + 1;
    // The only code ends the bitmap at once, so it is the declared width, one more than 2 to the
    // 20th, and not the data that sets this case apart.
    wideRunLength.pixels = codes({0, 1});
    BmpLayout oddHeader = sized(original, 24);
    oddHeader.infoSize = 52;
    oddHeader.pixels = test::packedWordRows(original, 24, rgb);
    BmpLayout allBitsMask = sized(original, 32, 3);
    allBitsMask.red = 0xFFFFFFFF;
    allBitsMask.pixels = test::packedWordRows(original, 32, argb);
    struct Case {
        const char* name;
        std::string bytes;
        // True expects no value at all; false expects a value that holds a null image.
        bool leftToQt;
    };
    // The cut at 30 bytes falls 16 bytes into the info header, after the 14-byte file header.
    // Taking off the last four bytes removes the end of the codes while leaving nearly all rows
    // intact, and even that must give no picture.
    const Case cases[] = {
        {"run-length cut in the middle", runLength.substr(0, runLength.size() / 2), false},
        {"run-length without its end", runLength.substr(0, runLength.size() - 4), false},
        {"palette up to the end of the file", paletteOnly, false},
        {"header only", paletteOnly.substr(0, 30), false},
        {"a million by a billion pixels in 64 bytes", test::bmpFile(huge), false},
        {"mask of all 32 bits", test::bmpFile(allBitsMask), false},
        {"rows too wide to hold one of", test::bmpFile(wideRunLength), true},
        {"header of 52 bytes", test::bmpFile(oddHeader), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QImage> direct = decodeBmp(c.bytes, {50, 40});
        EXPECT_EQ(!direct.has_value(), c.leftToQt);
        if (direct) {
            EXPECT_TRUE(direct->isNull());
        }
    }
}

// Drawn at its own size (the viewer), from Qt's whole decode: pixels whose
// index is beyond a short palette show the white under them, and painting
// them reads nothing past the palette.
TEST(ScaledBmp, IndicesBeyondAShortPaletteAreTransparentAtItsOwnSize) {
    test::TempTree tree;
    BmpLayout b;
    b.bits = 4;
    b.width = 8;
    b.height = 2;
    b.palette = {qRgb(255, 0, 0), qRgb(0, 0, 255)};
    b.coloursUsed = 2;
    // The palette has entries 0 and 1 only, so the indices 2, 15 and 9 in the top row have no
    // colour. They are the three white pixels in the expected row below.
    b.pixels = test::packedIndexRows({{0, 1, 2, 15, 0, 1, 9, 0}, {1, 1, 1, 1, 0, 0, 0, 0}}, 4);
    const RasterPicture picture = LoadRasterPicture(tree.writeFile("short.bmp", test::bmpFile(b)));
    ASSERT_TRUE(picture.isRaster());
    const QImage whole = picture.decodeRegion(QRect(0, 0, 8, 2));
    ASSERT_EQ(whole.size(), QSize(8, 2));
    QImage shown(8, 2, QImage::Format_RGB32);
    shown.fill(Qt::white);
    // The painter is a temporary that ends with this statement, so the drawing is finished before
    // the pixels are read.
    QPainter(&shown).drawImage(0, 0, whole);
    const QRgb red = qRgb(255, 0, 0);
    const QRgb blue = qRgb(0, 0, 255);
    const QRgb white = qRgb(255, 255, 255);
    const QRgb expected[] = {red, blue, white, white, red, blue, white, red};
    for (int x = 0; x < 8; ++x) EXPECT_EQ(shown.pixel(x, 0), expected[x]) << x;
}

// Left to Qt's reader (a run that runs on into the row before) with
// indices beyond its short palette: drawn small, those pixels are
// transparent as in Qt's conversion, and scaling reads nothing past the
// palette.
TEST(ScaledBmp, IndicesBeyondAShortPaletteAreTransparentWhenQtDecodes) {
    test::TempTree tree;
    BmpLayout b;
    b.bits = 8;
    b.compression = 1;
    b.width = 10;
    b.height = 4;
    b.palette = {qRgb(255, 0, 0), qRgb(0, 0, 255)};
    b.coloursUsed = 2;
    // The 14-pixel run passes the 12-byte padded row and makes the direct decoder decline. The
    // indices 5 and 200 are the ones beyond the two colours.
    b.pixels = codes({10, 5, 0, 0, 14, 1, 0, 0, 10, 200, 0, 0, 10, 0, 0, 1});
    const std::string bytes = test::bmpFile(b);
    // Guards the point of the test: if the direct decoder took this file, the picture below would
    // no longer come through Qt's reader.
    ASSERT_FALSE(decodeBmp(bytes, {5, 2}).has_value()) << "left to Qt's reader";
    const RasterPicture picture = LoadRasterPicture(tree.writeFile("short.bmp", bytes));
    ASSERT_TRUE(picture.isRaster());
    const QImage shown = picture.decodeScaled({5, 2});
    ASSERT_EQ(shown.size(), QSize(5, 2));
    EXPECT_EQ(test::differenceOf(shown, test::naiveReduction(bytes, {5, 2})).largest, 0);
}

}  // namespace
}  // namespace sorvane
