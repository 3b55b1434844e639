/*
 * Compares decodeScaledDirectly with a plain smooth reduction of the whole picture, for GIF, BMP,
 * TIFF and WebP data built in memory or through libtiff. The bytes go through a QBuffer into the
 * decoder, and the parameterised cases also go through a file and RasterPicture, which must give
 * the same pixels. Further tests separate damaged input, which yields a null image, from forms
 * left to Qt, which yield no value. The last test feeds AreaReduction row by row and checks its
 * averages without any decoder.
 */
#include "display/core/ScaledDecoders.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <tiffio.h>

#include "display/core/AreaReduction.h"
#include "display/core/RasterPicture.h"
#include "tests/display/GifFile.h"
#include "tests/display/SmoothReference.h"
#include "tests/display/TestPictures.h"
#include "tests/support/TempTree.h"

namespace sorvane {
namespace {

using test::Difference;
using test::differenceOf;
using test::gifOf;
using test::GifShape;
using test::naiveReduction;
using test::scene;

struct ReductionCase {
    const char* name;
    // Serves as the encoder's name, the decoder's name and the extension of the file written for
    // RasterPicture.
    const char* format;
    QSize source;
    QSize target;
    bool translucent;
    // Read only when the format is "gif"; the default stands for a GIF with no special shape.
    GifShape gif = {};
};

void PrintTo(const ReductionCase& c, std::ostream* out) { *out << c.name; }

class DirectDecode : public testing::TestWithParam<ReductionCase> {
protected:
    // GoogleTest builds a new fixture for each case, so the cases do not share a tree.
    test::TempTree tree;
};

// What the pane shows is the smooth reduction of the whole picture, within
// a rounding, whatever path decoded it.
TEST_P(DirectDecode, MatchesTheSmoothReductionOfTheWholePicture) {
    // The reference is reduced from the encoded bytes and not from the original scene, so what a
    // lossy format or a GIF palette changes in encoding does not count as a decoding error.
    const ReductionCase& c = GetParam();
    const QImage original = scene(c.source, c.translucent);
    const std::string bytes =
        std::string(c.format) == "gif" ? gifOf(original, c.gif) : test::encodeImage(original, c.format, 100);
    ASSERT_FALSE(bytes.empty());
    QByteArray data = QByteArray::fromStdString(bytes);
    QBuffer buffer(&data);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    const std::optional<QImage> direct = decodeScaledDirectly(c.format, buffer, c.target);
    // Must stop the test on failure, since the lines after it dereference the optional.
    ASSERT_TRUE(direct.has_value()) << "left to the Qt reader";
    ASSERT_EQ(direct->size(), c.target);
    const Difference d = differenceOf(*direct, naiveReduction(bytes, c.target));
    EXPECT_LE(d.mean, 2.5);
    EXPECT_LE(d.largest, 48) << "stripes and borders may differ a little, never a whole colour";

    // And so through the raster test, as the preview decodes it.
    const RasterPicture picture = LoadRasterPicture(tree.writeFile(std::string("p.") + c.format, bytes));
    ASSERT_TRUE(picture.isRaster());
    const QImage shown = picture.decodeScaled(c.target);
    ASSERT_EQ(shown.size(), c.target);
    // The same decoder is expected behind both routes, so unlike the comparison with the reference
    // this one allows no difference.
    EXPECT_LE(differenceOf(shown, *direct).largest, 0);
}

// Halving gives target pixels of exactly 2 x 2 source pixels; 301 x 203 to 97 x 61 makes them
// about 3.1 x 3.3, so their edges cut through pixels. The GIF rectangles place the first frame on
// its screen: the one at (150, 120) of 400 x 300 shows only 151 x 83 pixels, and the one at x =
// 310 lies wholly outside.
INSTANTIATE_TEST_SUITE_P(
    Formats, DirectDecode,
    testing::Values(
        ReductionCase{"GifHalved", "gif", {320, 240}, {160, 120}, false},
        ReductionCase{"GifInterlaced", "gif", {301, 203}, {97, 61}, false, {{}, true}},
        ReductionCase{"GifTransparent", "gif", {300, 200}, {111, 74}, false, {{}, false, true}},
        ReductionCase{"GifUnevenRatio", "gif", {301, 203}, {97, 61}, false},
        // First frames that do not fill their screen, on what Qt puts around them.
        ReductionCase{"GifFrameOnBackground",
                      "gif",
                      {301, 203},
                      {97, 61},
                      false,
                      {QRect(37, 21, 200, 150), false, false, 180}},
        ReductionCase{"GifFrameOnTransparent",
                      "gif",
                      {301, 203},
                      {97, 61},
                      false,
                      {QRect(37, 21, 200, 150), false, true, 180}},
        ReductionCase{"GifFrameBackgroundBeyondTheMap",
                      "gif",
                      {301, 203},
                      {97, 61},
                      false,
                      {QRect(0, 0, 250, 203), false, false, 250}},
        ReductionCase{"GifFrameWithOnlyALocalMap",
                      "gif",
                      {301, 203},
                      {97, 61},
                      false,
                      {QRect(60, 0, 241, 100), false, false, 3, true}},
        ReductionCase{"GifFrameInterlacedOffset",
                      "gif",
                      {301, 203},
                      {97, 61},
                      false,
                      {QRect(11, 40, 250, 123), true, false, 100}},
        ReductionCase{"GifFramePastTheRightAndBottom",
                      "gif",
                      {301, 203},
                      {97, 61},
                      false,
                      {QRect(150, 120, 400, 300), false, false, 30}},
        ReductionCase{
            "GifFrameLargerThanTheScreen", "gif", {301, 203}, {97, 61}, false, {QRect(0, 0, 350, 260)}},
        ReductionCase{"GifFrameOffTheScreen",
                      "gif",
                      {301, 203},
                      {97, 61},
                      false,
                      {QRect(310, 10, 20, 20), false, false, 77}},
        ReductionCase{"BmpHalved", "bmp", {320, 240}, {160, 120}, false},
        ReductionCase{"BmpUnevenRatio", "bmp", {301, 203}, {97, 61}, false},
        ReductionCase{"TiffHalved", "tiff", {320, 240}, {160, 120}, false},
        ReductionCase{"TiffUnevenRatio", "tiff", {301, 203}, {97, 61}, false},
        ReductionCase{"TiffTranslucent", "tiff", {300, 200}, {111, 74}, true},
        ReductionCase{"TiffOneRowHigh", "tiff", {400, 300}, {400, 1}, false},
        ReductionCase{"WebpHalved", "webp", {320, 240}, {160, 120}, false},
        ReductionCase{"WebpUnevenRatio", "webp", {301, 203}, {97, 61}, false},
        ReductionCase{"WebpTranslucent", "webp", {300, 200}, {111, 74}, true}),
    [](const testing::TestParamInfo<ReductionCase>& param) { return std::string(param.param.name); });

// A TIFF whose orientation tag says that it is stored a quarter turned.
std::string turnedTiff(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "tiff");
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    // A failed write gives an empty string, not the bytes written so far.
    return writer.write(image) ? bytes.toStdString() : std::string();
}

// Damaged files give the white pane (a null picture), never a part of one;
// what the direct decoders leave alone goes on to the Qt reader.
TEST(DirectDecode, DamagedFilesDecodeToNothingAndOthersAreLeftToQt) {
    // Each case fixes whether the decoder must answer. A null image says that the file was taken
    // and found damaged, no value that Qt's reader should try; confusing the two would show a
    // white pane for a readable file.
    const std::string tiff = test::encodeImage(scene({200, 150}, false), "tiff", 100);
    const std::string webp = test::encodeImage(scene({200, 150}, false), "webp", 100);
    const QImage gifScene = scene({200, 150}, false);
    const std::string gif = gifOf(gifScene);
    const std::string bmp = test::encodeImage(gifScene, "bmp");
    struct Case {
        const char* name;
        const char* format;
        std::string bytes;
        bool leftToQt;
    };
    // The GIF without a frame keeps the 13 bytes of signature and screen descriptor and the 768
    // bytes of a 256-colour map, then ends with the trailer ";". The copy 2100 rows high goes
    // beyond the 150-row scene and makes a screen that dwarfs its 100 x 100 frame. In an
    // interlaced frame of four rows the second pass, which starts at row 4, is empty.
    const Case cases[] = {
        {"tiff cut in the middle", "tiff", tiff.substr(0, tiff.size() / 2), false},
        {"tiff header only", "tiff", tiff.substr(0, 8), false},
        {"webp cut in the middle", "webp", webp.substr(0, webp.size() / 2), false},
        {"webp header only", "webp", webp.substr(0, 12), false},
        {"tiff stored turned", "tiff", turnedTiff(scene({200, 150}, false)), true},
        {"gif cut in the middle", "gif", gif.substr(0, gif.size() / 2), false},
        {"bmp cut in the middle", "bmp", bmp.substr(0, bmp.size() / 2), false},
        {"gif without a frame", "gif", gif.substr(0, 13 + 768) + ";", false},
        {"gif frame far smaller than its screen", "gif",
         gifOf(gifScene.copy(0, 0, 200, 2100), {QRect(10, 10, 100, 100)}), true},
        {"gif interlaced frame of four rows", "gif", gifOf(gifScene, {QRect(0, 0, 200, 4), true}), true},

        {"png", "png", test::encodeImage(scene({200, 150}, false), "png"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray data = QByteArray::fromStdString(c.bytes);
        QBuffer buffer(&data);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        const std::optional<QImage> direct = decodeScaledDirectly(c.format, buffer, QSize(50, 40));
        EXPECT_EQ(!direct.has_value(), c.leftToQt);
        if (direct) {
            // Half of the data may well have been decoded by then, but a partial picture must not
            // come out.
            EXPECT_TRUE(direct->isNull());
        }
    }
}

// The stored forms of a BMP that the direct decoder reads: a palette of
// 256 colours, and rows stored top down (a negative height) instead of
// bottom up.
TEST(DirectDecode, BmpPalettesAndRowOrders) {
    const QImage original = scene({240, 160}, false);
    const std::string palette = test::encodeImage(original.convertToFormat(QImage::Format_Indexed8), "bmp");
    const std::string bottomUp = test::encodeImage(original.convertToFormat(QImage::Format_RGB888), "bmp");
    // The same picture top down: the height negated, the rows reversed.
    std::string topDown = bottomUp;
    // Bytes 10 to 13 hold the offset of the pixels, lowest byte first; the lower two are enough
    // for the small header here. The casts to unsigned keep a byte above 127 from turning negative
    // before it is combined.
    const std::uint32_t pixelsAt =
        static_cast<unsigned char>(topDown[10]) | static_cast<unsigned char>(topDown[11]) << 8;
    // Rows are padded to a multiple of four bytes. Here 240 * 3 is 720, already a multiple, so no
    // padding is added.
    const std::size_t stride = (240 * 3 + 3) / 4 * 4;
    // Rows are read from the untouched bottomUp; reversing within one string would overwrite rows
    // that are still to be copied.
    for (int y = 0; y < 160; ++y)
        topDown.replace(pixelsAt + y * stride, stride,
                        bottomUp.substr(pixelsAt + (159 - y) * stride, stride));
    // The height occupies bytes 22 to 25, lowest byte first. As a 32-bit two's complement number
    // -160 is 0xFFFFFF60, stored as 60 FF FF FF.
    const std::int32_t negative = -160;
    for (int i = 0; i < 4; ++i)
        topDown[22 + i] = static_cast<char>((static_cast<std::uint32_t>(negative) >> (8 * i)) & 0xFF);

    for (const auto& [name, bytes] :
         {std::pair{"palette", palette}, std::pair{"bottom up", bottomUp}, std::pair{"top down", topDown}}) {
        SCOPED_TRACE(name);
        QByteArray data = QByteArray::fromStdString(bytes);
        QBuffer buffer(&data);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        const std::optional<QImage> direct = decodeScaledDirectly("bmp", buffer, QSize(97, 61));
        ASSERT_TRUE(direct.has_value());
        ASSERT_EQ(direct->size(), QSize(97, 61));
        // The reference comes from the same bytes, so the top-down file is checked against Qt's
        // reading of its negative height and not against the bottom-up picture.
        const Difference d = differenceOf(*direct, naiveReduction(bytes, QSize(97, 61)));
        EXPECT_LE(d.mean, 2.5);
        EXPECT_LE(d.largest, 48);
    }
}

// A TIFF of tiles of 64 x 64 (Qt writes strips only), written with libtiff
// into `path`; the tiles at the right and bottom reach beyond the picture.
std::string tiledTiff(const QImage& picture, const std::string& path) {
    // Three packed bytes per pixel match the three 8-bit contiguous samples declared below, so
    // pixels can be copied without conversion.
    const QImage image = picture.convertToFormat(QImage::Format_RGB888);
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (tiff == nullptr) return {};
    constexpr std::uint32_t kTile = 64;
    // libtiff needs the layout fields before the first tile is written. TIFFSetField is variadic,
    // so the casts give it the exact integer type that it reads.
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(image.width()));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(image.height()));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_TILEWIDTH, kTile);
    TIFFSetField(tiff, TIFFTAG_TILELENGTH, kTile);
    std::vector<unsigned char> tile(kTile * kTile * 3);
    bool written = true;
    // A picture of 301 x 203 takes 5 x 4 tiles. The last column holds 45 pixels of picture and the
    // last row of tiles 11 lines.
    for (int top = 0; top < image.height(); top += kTile)
        for (int left = 0; left < image.width(); left += kTile) {
            // The buffer is reused, so without this the part of an edge tile beyond the picture
            // would keep pixels of the tile before.
            std::fill(tile.begin(), tile.end(), 0);
            for (int y = 0; y < static_cast<int>(kTile) && top + y < image.height(); ++y)
                for (int x = 0; x < static_cast<int>(kTile) && left + x < image.width(); ++x)
                    std::copy_n(image.constScanLine(top + y) + (left + x) * 3, 3, &tile[(y * kTile + x) * 3]);
            // After a first failure the && skips the remaining writes, while the loops run on to
            // the close. The position is given in pixels, not in tile numbers.
            written = written && TIFFWriteTile(tiff, tile.data(), static_cast<std::uint32_t>(left),
                                               static_cast<std::uint32_t>(top), 0, 0) > 0;
        }
    // Closing writes out the directory, so the file can be read back only after this. It also runs
    // when a tile failed.
    TIFFClose(tiff);
    std::ifstream in(path, std::ios::binary);
    return written ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
}

TEST(DirectDecode, TiledTiffRowByRowOfTiles) {
    test::TempTree tree;
    // The size is no multiple of 64 either way, so the decoder has to cut tiles off at both the
    // right and the bottom.
    const std::string bytes = tiledTiff(scene({301, 203}, false), tree.path("tiled.tif"));
    ASSERT_FALSE(bytes.empty());
    QByteArray data = QByteArray::fromStdString(bytes);
    QBuffer buffer(&data);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    const std::optional<QImage> direct = decodeScaledDirectly("tiff", buffer, QSize(97, 61));
    ASSERT_TRUE(direct.has_value()) << "left to the Qt reader";
    ASSERT_EQ(direct->size(), QSize(97, 61));
    const Difference d = differenceOf(*direct, naiveReduction(bytes, QSize(97, 61)));
    EXPECT_LE(d.mean, 2.5);
    EXPECT_LE(d.largest, 48);
}

// The reduction's own arithmetic: a checkerboard of single pixels averages
// to grey at any ratio, and a one-pixel target is the mean of everything.
TEST(AreaReduction, AveragesTheAreaEachTargetPixelCovers) {
    struct Case {
        QSize source;
        QSize target;
    };
    for (const Case& c :
         {Case{{8, 8}, {4, 4}}, Case{{9, 7}, {4, 3}}, Case{{100, 3}, {7, 1}}, Case{{5, 5}, {1, 1}}}) {
        SCOPED_TRACE(testing::Message() << c.source.width() << "x" << c.source.height() << " to "
                                        << c.target.width() << "x" << c.target.height());
        // The order of calls is fixed: one addRow for each source row from the top, complete()
        // false until the last of them is in, and only then result().
        AreaReduction reduction(c.source, c.target);
        std::vector<std::uint32_t> row(static_cast<std::size_t>(c.source.width()));
        for (int y = 0; y < c.source.height(); ++y) {
            EXPECT_FALSE(reduction.complete());
            // White where x + y is even, opaque black elsewhere, so any area averages to about
            // half.
            for (int x = 0; x < c.source.width(); ++x)
                row[static_cast<std::size_t>(x)] = (x + y) % 2 == 0 ? 0xFFFFFFFF : 0xFF000000;
            reduction.addRow(row.data());
        }
        ASSERT_TRUE(reduction.complete());
        const QImage result = reduction.result();
        ASSERT_EQ(result.size(), c.target);
        // Odd sizes leave a pixel's worth of imbalance per target pixel.
        const double cells = static_cast<double>(c.source.width()) * c.source.height() /
                             (static_cast<double>(c.target.width()) * c.target.height());
        // One surplus pixel among n shifts the mean by at most 255 / n, and 1 more is allowed for
        // rounding. From 8 x 8 to 4 x 4 a target pixel covers 4 source pixels and the tolerance is
        // 64.75; 5 x 5 to one pixel covers 25 and allows 11.2, where 13 white pixels give about
        // 132.6.
        const double tolerance = 255.0 / cells + 1;
        for (int y = 0; y < c.target.height(); ++y)
            for (int x = 0; x < c.target.width(); ++x) {
                const QRgb pixel = result.pixel(x, y);
                EXPECT_EQ(qAlpha(pixel), 255);
                EXPECT_NEAR(qRed(pixel), 127.5, tolerance);
                EXPECT_EQ(qRed(pixel), qGreen(pixel));
            }
    }
}

}  // namespace
}  // namespace sorvane
