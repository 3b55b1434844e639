// The formats that codec libraries decode (HEIF, AVIF, JPEG XL), from files
// their own encoders write at test time, composed as the preview composes
// them.
#include <ostream>
#include <string>
#include <vector>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QSize>

#include <gtest/gtest.h>

#include "display/core/ComposePicture.h"
#include "display/core/RasterPicture.h"
#include "tests/display/TestPictures.h"
#include "tests/display/ToolPictures.h"
#include "tests/support/Pixels.h"
#include "tests/support/TempTree.h"

namespace sorvane {
namespace {

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
// Half-transparent red over white.
const QColor kPink(255, 127, 127);

enum class Source {
    Halves,           // 64 x 48, left red, right blue, as a PNG
    TranslucentLeft,  // the same with the left half red at half opacity
    JpegTurned,       // the halves as a JPEG that records orientation 6
    JpegMirrored,     // the halves as a JPEG that records orientation 2
};

std::string sourceBytes(Source source) {
    switch (source) {
        case Source::Halves:
            return test::encodeImage(test::halvesOf(64, 48, kRed, kBlue), "png");
        case Source::TranslucentLeft:
            return test::encodeImage(test::halvesOf(64, 48, QColor(255, 0, 0, 128), kBlue), "png");
        case Source::JpegTurned:
            return test::withExifOrientation(
                test::encodeImage(test::halvesOf(64, 48, kRed, kBlue).convertToFormat(QImage::Format_RGB32),
                                  "jpeg", 95),
                6);
        case Source::JpegMirrored:
            return test::withExifOrientation(
                test::encodeImage(test::halvesOf(64, 48, kRed, kBlue).convertToFormat(QImage::Format_RGB32),
                                  "jpeg", 95),
                2);
    }
    return {};
}

struct CodecCase {
    const char* name;
    test::Encoder encoder;
    Source source;
    const char* contentType;
    QSize upright;
    // What the pane shows at the picture's top-left and bottom-right.
    QColor topLeft;
    QColor bottomRight;
    int tolerance;
};

void PrintTo(const CodecCase& c, std::ostream* os) { *os << c.name; }

class CodecFormats : public testing::TestWithParam<CodecCase> {
protected:
    std::string encoded() {
        const CodecCase& c = GetParam();
        return test::encodeWithTool(
            c.encoder, sourceBytes(c.source),
            c.source == Source::JpegTurned || c.source == Source::JpegMirrored ? "jpg" : "png");
    }

    // The preview of the file at `path` in a pane of half the picture's
    // upright size, which it fills exactly.
    static QImage composed(const std::string& path, QSize pane) {
        QImage buffer(pane, QImage::Format_RGB32);
        buffer.fill(Qt::black);
        composeFitted(buffer, pane, path);
        return buffer;
    }

    test::TempTree tree;
};

TEST_P(CodecFormats, ShownUprightWithItsColoursByContent) {
    const CodecCase& c = GetParam();
    const std::string bytes = encoded();
    ASSERT_FALSE(bytes.empty()) << c.encoder.program << " wrote nothing";
    const std::string path = tree.writeFile("picture.txt", bytes);

    const RasterPicture picture = LoadRasterPicture(path);
    ASSERT_TRUE(picture.isRaster());
    EXPECT_EQ(picture.size(), c.upright);
    EXPECT_EQ(picture.contentType(), c.contentType);

    const QSize pane = c.upright / 2;
    const QImage shown = composed(path, pane);
    EXPECT_TRUE(test::colourNear(shown.pixelColor(1, 1), c.topLeft, c.tolerance));
    EXPECT_TRUE(
        test::colourNear(shown.pixelColor(pane.width() - 2, pane.height() - 2), c.bottomRight, c.tolerance));
}

// The viewer's part at the picture's own size comes from the same upright
// picture.
TEST_P(CodecFormats, RegionAtItsOwnSizeIsUpright) {
    const CodecCase& c = GetParam();
    const std::string bytes = encoded();
    ASSERT_FALSE(bytes.empty());
    const RasterPicture picture = LoadRasterPicture(tree.writeFile("picture", bytes));
    ASSERT_TRUE(picture.isRaster());
    const QRect corner(c.upright.width() - 10, c.upright.height() - 10, 20, 20);
    QImage region = picture.decodeRegion(corner);
    ASSERT_EQ(region.size(), QSize(10, 10));
    QImage overWhite(region.size(), QImage::Format_RGB32);
    overWhite.fill(Qt::white);
    QPainter(&overWhite).drawImage(0, 0, region);
    EXPECT_TRUE(test::colourNear(overWhite.pixelColor(8, 8), c.bottomRight, c.tolerance));
}

// Cut short anywhere, a file leaves the pane white.
TEST_P(CodecFormats, TruncatedFileLeavesThePaneWhite) {
    const CodecCase& c = GetParam();
    const std::string bytes = encoded();
    ASSERT_FALSE(bytes.empty());
    const QSize pane = c.upright / 2;
    for (std::size_t length : {std::size_t{12}, std::size_t{40}, bytes.size() / 2, bytes.size() - 1}) {
        SCOPED_TRACE(length);
        const QImage shown = composed(tree.writeFile("cut", bytes.substr(0, length)), pane);
        EXPECT_TRUE(test::allPixelsAre(shown, qRgb(255, 255, 255)));
    }
}

// Overwritten anywhere, a file gives nothing or a picture of the size asked
// for, and never crashes or hangs.
TEST_P(CodecFormats, OverwrittenFileGivesNothingOrItsSize) {
    const std::string bytes = encoded();
    ASSERT_FALSE(bytes.empty());
    for (std::size_t at : {std::size_t{8}, std::size_t{20}, std::size_t{40}, bytes.size() / 3,
                           bytes.size() / 2, bytes.size() - 10}) {
        SCOPED_TRACE(at);
        std::string overwritten = bytes;
        for (std::size_t i = at; i < std::min(at + 6, overwritten.size()); ++i) overwritten[i] = '\xA5';
        const RasterPicture picture = LoadRasterPicture(tree.writeFile("damaged", overwritten));
        if (!picture.isRaster()) continue;
        const QImage image = picture.decodeScaled(QSize(20, 15));
        EXPECT_TRUE(image.isNull() || image.size() == QSize(20, 15));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shown, CodecFormats,
    testing::Values(
        CodecCase{"Heic", test::heicLossless(), Source::Halves, "image/heif", {64, 48}, kRed, kBlue, 6},
        CodecCase{"HeicTranslucent",
                  test::heicLossless(),
                  Source::TranslucentLeft,
                  "image/heif",
                  {64, 48},
                  kPink,
                  kBlue,
                  6},
        // Drawn small from the thumbnail it holds, which covers the pane.
        CodecCase{"HeicWithThumbnail",
                  {"heif-enc", test::heicLossless().arguments + QStringList{"-t", "40"}, "heic", true},
                  Source::Halves,
                  "image/heif",
                  {64, 48},
                  kRed,
                  kBlue,
                  6},
        CodecCase{"Avif", test::avifLossless(), Source::Halves, "image/avif", {64, 48}, kRed, kBlue, 6},
        CodecCase{"AvifTranslucent",
                  test::avifLossless(),
                  Source::TranslucentLeft,
                  "image/avif",
                  {64, 48},
                  kPink,
                  kBlue,
                  6},
        // A quarter turn anticlockwise brings the right half up.
        CodecCase{"AvifTurned",
                  test::avifLossless({"--irot", "1"}),
                  Source::Halves,
                  "image/avif",
                  {48, 64},
                  kBlue,
                  kRed,
                  6},
        // Mirrored left to right: the right half comes to the left.
        CodecCase{"AvifMirrored",
                  test::avifLossless({"--imir", "1"}),
                  Source::Halves,
                  "image/avif",
                  {64, 48},
                  kBlue,
                  kRed,
                  6},
        CodecCase{"Jxl", test::jxlLossless(), Source::Halves, "image/jxl", {64, 48}, kRed, kBlue, 6},
        CodecCase{"JxlTranslucent",
                  test::jxlLossless(),
                  Source::TranslucentLeft,
                  "image/jxl",
                  {64, 48},
                  kPink,
                  kBlue,
                  6},
        // Recompressed from a JPEG whose orientation (6) turns the left
        // half up.
        CodecCase{
            "JxlTurned", {"cjxl", {}, "jxl"}, Source::JpegTurned, "image/jxl", {48, 64}, kRed, kBlue, 40},
        // Recompressed from a JPEG mirrored left to right (orientation 2).
        CodecCase{"JxlMirrored",
                  {"cjxl", {}, "jxl"},
                  Source::JpegMirrored,
                  "image/jxl",
                  {64, 48},
                  kBlue,
                  kRed,
                  40}),
    [](const testing::TestParamInfo<CodecCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace sorvane
