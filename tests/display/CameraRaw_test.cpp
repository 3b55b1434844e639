// Camera RAW files, as the tests' own DNG writer makes them, composed as the
// preview composes them; and the files that only look like one.
#include <ostream>
#include <string>

#include <QColor>
#include <QColorSpace>
#include <QColorTransform>
#include <QImage>
#include <QPainter>
#include <QSize>

#include <gtest/gtest.h>

#include "display/core/ComposePicture.h"
#include "display/core/RasterPicture.h"
#include "tests/display/DngFile.h"
#include "tests/display/TestPictures.h"
#include "tests/display/ToolPictures.h"
#include "tests/support/Pixels.h"
#include "tests/support/TempTree.h"

namespace sorvane {
namespace {

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

std::string halvesJpeg(int width, int height) {
    return test::encodeImage(test::halvesOf(width, height, kRed, kBlue).convertToFormat(QImage::Format_RGB32),
                             "jpeg", 95);
}

QImage composed(const std::string& path, QSize pane) {
    QImage buffer(pane, QImage::Format_RGB32);
    buffer.fill(Qt::black);
    composeFitted(buffer, pane, path);
    return buffer;
}

struct RawCase {
    const char* name;
    test::DngContents contents;
    QSize upright;
    // The pane, which the picture fills.
    QSize pane;
    // What the pane shows at the picture's top-left and bottom-right.
    QColor topLeft;
    QColor bottomRight;
    int tolerance;
};

void PrintTo(const RawCase& c, std::ostream* os) { *os << c.name; }

test::DngContents withPreview(int orientation) {
    test::DngContents contents;
    contents.previewJpeg = halvesJpeg(64, 48);
    contents.previewWidth = 64;
    contents.previewHeight = 48;
    contents.orientation = orientation;
    return contents;
}

class CameraRawFiles : public testing::TestWithParam<RawCase> {
protected:
    std::string write(const char* name) {
        std::string path = tree.path(name);
        EXPECT_TRUE(test::writeDng(path, GetParam().contents));
        return path;
    }

    test::TempTree tree;
};

TEST_P(CameraRawFiles, ShownUprightByContent) {
    const RawCase& c = GetParam();
    const std::string path = write("picture.tif");
    const RasterPicture picture = LoadRasterPicture(path);
    ASSERT_TRUE(picture.isRaster());
    EXPECT_EQ(picture.size(), c.upright);
    EXPECT_EQ(picture.contentType(), "image/x-adobe-dng");

    const QSize pane = c.pane;
    const QImage shown = composed(path, pane);
    EXPECT_TRUE(test::colourNear(shown.pixelColor(1, 1), c.topLeft, c.tolerance));
    EXPECT_TRUE(
        test::colourNear(shown.pixelColor(pane.width() - 2, pane.height() - 2), c.bottomRight, c.tolerance));
}

// The viewer shows the same picture at its own size.
TEST_P(CameraRawFiles, RegionAtItsOwnSizeIsTheSamePicture) {
    const RawCase& c = GetParam();
    const RasterPicture picture = LoadRasterPicture(write("picture.dng"));
    ASSERT_TRUE(picture.isRaster());
    const QImage region = picture.decodeRegion(QRect(QPoint(0, 0), c.upright));
    ASSERT_EQ(region.size(), c.upright);
    EXPECT_TRUE(test::colourNear(region.pixelColor(2, 2), c.topLeft, c.tolerance));
    EXPECT_TRUE(test::colourNear(region.pixelColor(c.upright.width() - 3, c.upright.height() - 3),
                                 c.bottomRight, c.tolerance));
}

// Cut short anywhere, a file leaves the pane white. (Its last four bytes
// link its last directory to a next one, which no reader follows.)
TEST_P(CameraRawFiles, TruncatedFileLeavesThePaneWhite) {
    const RawCase& c = GetParam();
    const std::string whole = test::readWholeFile(write("whole.dng"));
    for (std::size_t length : {std::size_t{12}, std::size_t{200}, whole.size() / 2, whole.size() - 6}) {
        SCOPED_TRACE(length);
        const QImage shown = composed(tree.writeFile("cut.dng", whole.substr(0, length)), c.pane);
        EXPECT_TRUE(test::allPixelsAre(shown, qRgb(255, 255, 255)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shown, CameraRawFiles,
    testing::Values(
        // The full-size preview is the picture, not the mosaic (grey) or
        // the thumbnail (green).
        RawCase{"DngWithFullSizePreview", withPreview(1), {64, 48}, {32, 24}, kRed, kBlue, 40},
        // Orientation 6 turns the left half up.
        RawCase{"DngTurned", withPreview(6), {48, 64}, {24, 32}, kRed, kBlue, 40},
        // No preview larger than the thumbnail: the mosaic developed at
        // half size, its left half bright and its right half dark, not
        // the green thumbnail, which covers only smaller panes.
        RawCase{"DngWithoutPreview",
                test::DngContents{},
                {32, 24},
                {32, 24},
                QColor(255, 255, 255),
                QColor(0, 0, 0),
                8}),
    [](const testing::TestParamInfo<RawCase>& param) { return std::string(param.param.name); });

// A preview that covers the pane is drawn rather than the raw picture
// developed, though it is smaller than the picture: the green thumbnail.
TEST(CameraRawPreview, ThumbnailDrawnWhenItCoversThePane) {
    test::TempTree tree;
    const std::string path = tree.path("small.dng");
    ASSERT_TRUE(test::writeDng(path, test::DngContents{}));
    ASSERT_EQ(LoadRasterPicture(path).size(), QSize(32, 24));
    const QImage shown = composed(path, QSize(16, 12));
    EXPECT_TRUE(test::colourNear(shown.pixelColor(1, 1), QColor(0, 255, 0), 4));
    EXPECT_TRUE(test::colourNear(shown.pixelColor(14, 10), QColor(0, 255, 0), 4));
}

// A camera set to Adobe RGB records it in Exif (Uncalibrated with the
// interoperability index R03), and its previews carry no profile: the pane
// shows their colours in sRGB. Without the record, the same preview is
// taken as sRGB.
TEST(CameraRawPreview, PreviewInAdobeRgbShownInSrgb) {
    test::TempTree tree;
    const QColor stored(40, 160, 90);
    test::DngContents contents;
    contents.previewJpeg = test::encodeImage(
        test::solidImage(64, 48, stored).convertToFormat(QImage::Format_RGB32), "jpeg", 100);
    contents.previewWidth = 64;
    contents.previewHeight = 48;
    const std::string plain = tree.path("plain.dng");
    const std::string adobe = tree.path("adobe.dng");
    ASSERT_TRUE(test::writeDng(plain, contents));
    ASSERT_TRUE(test::writeDng(adobe, contents));
    ASSERT_TRUE(test::runTool("exiftool", {"-q", "-overwrite_original", "-ExifIFD:ColorSpace=Uncalibrated",
                                           "-InteropIFD:InteropIndex=R03", QString::fromStdString(adobe)}));
    const QColor expected = QColorSpace(QColorSpace::AdobeRgb)
                                .transformationToColorSpace(QColorSpace(QColorSpace::SRgb))
                                .map(stored);
    ASSERT_FALSE(test::colourNear(expected, stored, 12));
    EXPECT_TRUE(test::colourNear(composed(plain, QSize(32, 24)).pixelColor(10, 10), stored, 4));
    EXPECT_TRUE(test::colourNear(composed(adobe, QSize(32, 24)).pixelColor(10, 10), expected, 4));
}

// A TIFF that a camera wrote carries its maker's tags but no mosaic: it
// stays a TIFF, decoded as one.
TEST(CameraRawOrTiff, PlainTiffWithCameraTagsStaysATiff) {
    test::TempTree tree;
    const std::string path =
        tree.writeFile("picture.cr2", test::encodeImage(test::halvesOf(64, 48, kRed, kBlue), "tiff"));
    ASSERT_TRUE(test::runTool("exiftool", {"-q", "-overwrite_original", "-Make=Canon",
                                           "-Model=Canon EOS 5D Mark IV", QString::fromStdString(path)}));
    const RasterPicture picture = LoadRasterPicture(path);
    ASSERT_TRUE(picture.isRaster());
    EXPECT_EQ(picture.contentType(), "image/tiff");
    EXPECT_EQ(picture.size(), QSize(64, 48));
    const QImage shown = composed(path, QSize(32, 24));
    EXPECT_TRUE(test::colourNear(shown.pixelColor(1, 1), kRed, 4));
    EXPECT_TRUE(test::colourNear(shown.pixelColor(30, 22), kBlue, 4));
}

struct NotRawCase {
    const char* name;
    const char* fileName;
    std::string content;
};

void PrintTo(const NotRawCase& c, std::ostream* os) { *os << c.name; }

class NotCameraRaw : public testing::TestWithParam<NotRawCase> {};

TEST_P(NotCameraRaw, IsNoPictureAndLeavesThePaneWhite) {
    test::TempTree tree;
    const std::string path = tree.writeFile(GetParam().fileName, GetParam().content);
    EXPECT_FALSE(LoadRasterPicture(path).isRaster());
    EXPECT_TRUE(test::allPixelsAre(composed(path, QSize(20, 20)), qRgb(255, 255, 255)));
}

INSTANTIATE_TEST_SUITE_P(
    Refused, NotCameraRaw,
    testing::Values(
        NotRawCase{"TextNamedCr2", "holiday.cr2", "This is not a picture, only a note.\n"},
        NotRawCase{"TiffSignatureThenText", "holiday.nef", std::string("II*\0", 4) + "then only text\n"},
        NotRawCase{"FujifilmSignatureThenText", "holiday.raf", "FUJIFILMCCD-RAW 0201FF383501 and text"},
        NotRawCase{"CanonCr3BrandAlone", "holiday.cr3",
                   std::string("\0\0\0\x18"
                               "ftypcrx ",
                               12)}),
    [](const testing::TestParamInfo<NotRawCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace sorvane
