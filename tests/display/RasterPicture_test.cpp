#include "display/core/RasterPicture.h"

#include <ostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QColor>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "tests/display/OpenDescriptors.h"
#include "tests/display/TestPictures.h"
#include "tests/support/Pixels.h"
#include "tests/support/TempTree.h"
#include "tests/support/WaitingFifoWriter.h"

namespace sorvane {
namespace {

// A picture whose left half is red and right half blue, so that turning
// and mirroring show.
QImage halves(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height, Qt::red);
    painter.fillRect(width / 2, 0, width - width / 2, height, Qt::blue);
    return image;
}

using test::bluish;
using test::reddish;

// Each format that is shown, recognised by content under a misleading name.
struct FormatCase {
    const char* name;
    const char* writerFormat;
    const char* contentType;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class RasterFormats : public testing::TestWithParam<FormatCase> {
protected:
    test::TempTree tree;
};

TEST_P(RasterFormats, RecognisedByContentWithSizeAndType) {
    const FormatCase& c = GetParam();
    const std::string bytes = std::string(c.writerFormat) == "gif"
                                  ? test::gifOfHalves(64, 48)
                                  : test::encodeImage(halves(64, 48), c.writerFormat);
    ASSERT_FALSE(bytes.empty()) << "no writer for " << c.writerFormat;
    const RasterPicture picture = LoadRasterPicture(tree.writeFile("picture.txt", bytes));
    ASSERT_TRUE(picture.isRaster());
    EXPECT_EQ(picture.size(), QSize(64, 48));
    EXPECT_EQ(picture.contentType(), c.contentType);
    const QImage image = picture.decodeScaled(QSize(32, 24));
    ASSERT_EQ(image.size(), QSize(32, 24));
    EXPECT_TRUE(reddish(image.pixel(2, 12)));
    EXPECT_TRUE(bluish(image.pixel(29, 12)));
}

// Cut short or overwritten anywhere, a file gives nothing or what decoded
// at the size asked for, and never crashes or hangs. Files whose header
// survives are taken as pictures, so the decoder itself meets the damage.
TEST_P(RasterFormats, DamagedFileGivesNothingOrWhatDecoded) {
    const FormatCase& c = GetParam();
    const std::string bytes = std::string(c.writerFormat) == "gif"
                                  ? test::gifOfHalves(64, 48)
                                  : test::encodeImage(halves(64, 48), c.writerFormat);
    std::vector<std::string> damaged;
    for (std::size_t length :
         {std::size_t{12}, std::size_t{40}, std::size_t{100}, bytes.size() / 2, bytes.size() - 1})
        damaged.push_back(bytes.substr(0, std::min(length, bytes.size())));
    for (std::size_t at : {std::size_t{16}, std::size_t{30}, bytes.size() / 3, bytes.size() / 2}) {
        std::string overwritten = bytes;
        for (std::size_t i = at; i < std::min(at + 8, overwritten.size()); ++i) overwritten[i] = '\xA5';
        damaged.push_back(overwritten);
    }
    int decoded = 0;
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(i);
        const RasterPicture picture =
            LoadRasterPicture(tree.writeFile("damaged" + std::to_string(i), damaged[i]));
        if (!picture.isRaster()) continue;
        ++decoded;
        const QImage image = picture.decodeScaled(QSize(32, 24));
        EXPECT_TRUE(image.isNull() || image.size() == QSize(32, 24));
        const QImage region = picture.decodeRegion(QRect(0, 0, 20, 20));
        EXPECT_TRUE(region.isNull() || region.size() == QSize(20, 20));
    }
    EXPECT_GT(decoded, 0) << "every damaged file was refused before it reached the decoder";
}

INSTANTIATE_TEST_SUITE_P(
    Shown, RasterFormats,
    testing::Values(FormatCase{"Jpeg", "jpeg", "image/jpeg"}, FormatCase{"Png", "png", "image/png"},
                    FormatCase{"Gif", "gif", "image/gif"}, FormatCase{"Bmp", "bmp", "image/bmp"},
                    FormatCase{"WebP", "webp", "image/webp"}, FormatCase{"Tiff", "tiff", "image/tiff"}),
    [](const testing::TestParamInfo<FormatCase>& param) { return std::string(param.param.name); });

// Sixteen bits a channel, as scanners and editors write PNG and TIFF: the
// picture scaled down keeps its colour and its translucency, and over
// white a half-transparent mid grey is a light grey, not white.
struct DeepCase {
    const char* name;
    const char* writerFormat;
    QColor colour;
};

void PrintTo(const DeepCase& c, std::ostream* os) { *os << c.name; }

class SixteenBitPictures : public testing::TestWithParam<DeepCase> {
protected:
    test::TempTree tree;
};

TEST_P(SixteenBitPictures, ScaledDownKeepColourAndAlpha) {
    const DeepCase& c = GetParam();
    QImage deep(300, 200, QImage::Format_RGBA64);
    deep.fill(c.colour);
    const std::string bytes = test::encodeImage(deep, c.writerFormat);
    ASSERT_FALSE(bytes.empty());
    const RasterPicture picture = LoadRasterPicture(tree.writeFile("deep.img", bytes));
    ASSERT_TRUE(picture.isRaster());
    const QImage scaled = picture.decodeScaled(QSize(90, 60));
    ASSERT_EQ(scaled.size(), QSize(90, 60));
    EXPECT_TRUE(test::colourNear(scaled.pixelColor(45, 30), c.colour, 3));

    QImage overWhite(90, 60, QImage::Format_RGB32);
    overWhite.fill(Qt::white);
    QPainter(&overWhite).drawImage(0, 0, scaled);
    const QColor white(Qt::white);
    const auto blend = [&](int channel, int background) {
        return (channel * c.colour.alpha() + background * (255 - c.colour.alpha())) / 255;
    };
    const QColor shown = overWhite.pixelColor(45, 30);
    EXPECT_NEAR(shown.red(), blend(c.colour.red(), white.red()), 3);
    EXPECT_NEAR(shown.blue(), blend(c.colour.blue(), white.blue()), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Shown, SixteenBitPictures,
    testing::Values(DeepCase{"PngHalfTransparentGrey", "png", QColor(128, 128, 128, 128)},
                    DeepCase{"PngMostlyOpaqueOrange", "png", QColor(240, 120, 20, 200)},
                    DeepCase{"PngOpaque", "png", QColor(200, 100, 50)},
                    DeepCase{"TiffHalfTransparentGrey", "tiff", QColor(128, 128, 128, 128)},
                    DeepCase{"TiffOpaque", "tiff", QColor(200, 100, 50)}),
    [](const testing::TestParamInfo<DeepCase>& param) { return std::string(param.param.name); });

// A picture file that grew huge (here a hole after a real picture, which
// costs no disk) is refused at once, before a reader takes it into memory
// or reads it through.
class HugeFiles : public testing::TestWithParam<FormatCase> {
protected:
    test::TempTree tree;
};

TEST_P(HugeFiles, RefusedWithoutReadingThem) {
    const FormatCase& c = GetParam();
    const std::string bytes = std::string(c.writerFormat) == "gif"
                                  ? test::gifOfHalves(64, 48)
                                  : test::encodeImage(halves(64, 48), c.writerFormat);
    const std::string path = tree.writeFile("huge.img", bytes);
    ASSERT_TRUE(LoadRasterPicture(path).isRaster());
    ASSERT_EQ(::truncate(path.c_str(), kMaxPictureFileBytes + 1), 0);
    EXPECT_FALSE(LoadRasterPicture(path).isRaster());
}

INSTANTIATE_TEST_SUITE_P(Shown, HugeFiles,
                         testing::Values(FormatCase{"Gif", "gif", "image/gif"},
                                         FormatCase{"WebP", "webp", "image/webp"},
                                         FormatCase{"Png", "png", "image/png"}),
                         [](const testing::TestParamInfo<FormatCase>& param) {
                             return std::string(param.param.name);
                         });

// Files that are not raster pictures, under names that suggest one.
struct RefusedCase {
    const char* name;
    std::string content;
    PictureKind kind;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class NotRaster : public testing::TestWithParam<RefusedCase> {
protected:
    test::TempTree tree;
};

TEST_P(NotRaster, GivesNoRasterPicture) {
    const RefusedCase& c = GetParam();
    const RasterPicture picture = LoadRasterPicture(tree.writeFile("picture.jpg", c.content));
    EXPECT_EQ(picture.kind(), c.kind);
    EXPECT_FALSE(picture.isRaster());
    EXPECT_TRUE(picture.size().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, NotRaster,
    testing::Values(
        RefusedCase{"Empty", "", PictureKind::None},
        RefusedCase{"Text", "just some words\n", PictureKind::None},
        RefusedCase{"Svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"/>",
                    PictureKind::Vector},
        RefusedCase{
            "SvgWithDeclarationAndBom",
            "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- drawn by hand -->\n<svg width=\"10\" height=\"10\"/>",
            PictureKind::Vector},
        RefusedCase{"OtherXml", "<?xml version=\"1.0\"?><html><body>svg</body></html>", PictureKind::None},
        // Formats Qt reads but that are left out on purpose.
        RefusedCase{"Xpm", test::encodeImage(test::solidImage(8, 8, Qt::red), "xpm"), PictureKind::None},
        RefusedCase{"Ppm", test::encodeImage(test::solidImage(8, 8, Qt::red), "ppm"), PictureKind::None},
        RefusedCase{"JpegSignatureOnly", "\xFF\xD8\xFF\xE0 and nothing more", PictureKind::None},
        RefusedCase{"BmpLookalike", "BMW is a make of car, not a bitmap.", PictureKind::None},
        RefusedCase{"NoPixels", test::pngClaimingSize(0, 0), PictureKind::None},
        RefusedCase{"NoColumns", test::pngClaimingSize(0, 100), PictureKind::None},
        RefusedCase{"DecompressionBomb", test::pngClaimingSize(100000, 100000), PictureKind::None},
        RefusedCase{"BombJustOverTheLimit", test::pngClaimingSize(25000, 10001), PictureKind::None},
        // A few hundred bytes, but the decoder would hold 1.4 GB of
        // coefficients for its 240 megapixels in full colour before
        // drawing any.
        RefusedCase{"ProgressiveJpegBomb",
                    test::jpegClaimingSize(test::progressiveJpeg(test::solidImage(64, 48, Qt::red)), 16000,
                                           15000, true),
                    PictureKind::None},
        // The same bomb in a sequential JPEG whose first scan codes one
        // component: its coefficients are all kept as well.
        RefusedCase{"NonInterleavedJpegBomb",
                    test::jpegScanningOneComponent(test::jpegClaimingSize(
                        test::encodeImage(test::solidImage(64, 48, Qt::red), "jpeg"), 16000, 15000, true)),
                    PictureKind::None},
        // 70 KB claiming 8000 x 8000 in 5,000 scans of a few bytes: the
        // decoder would go through its 1.5 million blocks for each scan,
        // some twenty seconds for every paint. 300 such scans are still
        // more than any real file has.
        RefusedCase{
            "ManyTinyScans",
            test::jpegWithScans(
                test::jpegClaimingSize(test::progressiveJpeg(test::solidImage(64, 48, Qt::red)), 8000, 8000),
                5000),
            PictureKind::None},
        RefusedCase{
            "ThreeHundredTinyScans",
            test::jpegWithScans(
                test::jpegClaimingSize(test::progressiveJpeg(test::solidImage(64, 48, Qt::red)), 8000, 8000),
                300),
            PictureKind::None}),
    [](const testing::TestParamInfo<RefusedCase>& param) { return std::string(param.param.name); });

class RasterPictureTest : public testing::Test {
protected:
    test::TempTree tree;
};

TEST_F(RasterPictureTest, NotARegularFileIsNothing) {
    EXPECT_FALSE(LoadRasterPicture("").isRaster());
    EXPECT_FALSE(LoadRasterPicture(tree.path("missing.png")).isRaster());
    EXPECT_FALSE(LoadRasterPicture(tree.makeFolder("folder.png")).isRaster());
    // Opening a FIFO with no writer must not wait for one.
    EXPECT_FALSE(LoadRasterPicture(tree.makeFifo("fifo.png")).isRaster());
    EXPECT_FALSE(LoadRasterPicture("/dev/zero").isRaster());
}

// The raster test behind the preview, the viewer and F1 never opens a FIFO,
// so a writer waiting on it stays waiting, also when a link leads there.
TEST_F(RasterPictureTest, FifoWithAWaitingWriterIsNeverOpened) {
    const std::string fifo = tree.makeFifo("fifo.jpg");
    const test::WaitingFifoWriter writer(fifo);
    ASSERT_TRUE(writer.waiting());
    for (const std::string& path : {fifo, tree.makeSymlink(fifo, "link.jpg")}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(LoadRasterPicture(path).kind(), PictureKind::None);
        EXPECT_TRUE(writer.waiting()) << "the FIFO was opened";
    }
}

// A panorama of 240 megapixels is large, not absurd: its size is read and
// a reduced decode can still show it.
TEST_F(RasterPictureTest, LargePanoramaHeaderIsAccepted) {
    const RasterPicture picture =
        LoadRasterPicture(tree.writeFile("pano.png", test::pngClaimingSize(24000, 10000)));
    EXPECT_TRUE(picture.isRaster());
    EXPECT_EQ(picture.size(), QSize(24000, 10000));
}

TEST_F(RasterPictureTest, SymlinkToAPictureIsThePicture) {
    const std::string target =
        tree.writeFile("red.png", test::encodeImage(test::solidImage(5, 4, Qt::red), "png"));
    EXPECT_EQ(LoadRasterPicture(tree.makeSymlink(target, "link.png")).size(), QSize(5, 4));
}

TEST_F(RasterPictureTest, NameThatIsNotUtf8) {
    const std::string path =
        tree.writeFile("\x95\x5C\xff.png", test::encodeImage(test::solidImage(5, 4, Qt::red), "png"));
    const RasterPicture picture = LoadRasterPicture(path);
    ASSERT_TRUE(picture.isRaster());
    EXPECT_TRUE(reddish(picture.decodeScaled(QSize(5, 4)).pixel(0, 0)));
}

// Orientation 6 turns the stored picture a quarter clockwise: the stored
// left (red) half ends up on top.
TEST_F(RasterPictureTest, ExifOrientationGivesTheUprightPicture) {
    const std::string jpeg = test::withExifOrientation(test::encodeImage(halves(80, 40), "jpeg"), 6);
    const RasterPicture picture = LoadRasterPicture(tree.writeFile("portrait.jpg", jpeg));
    ASSERT_TRUE(picture.isRaster());
    EXPECT_EQ(picture.size(), QSize(40, 80));

    const QImage scaled = picture.decodeScaled(QSize(20, 40));
    ASSERT_EQ(scaled.size(), QSize(20, 40));
    EXPECT_TRUE(reddish(scaled.pixel(10, 5)));
    EXPECT_TRUE(bluish(scaled.pixel(10, 35)));

    // The lower part only, as the viewer decodes what fits its buffer.
    const QImage region = picture.decodeRegion(QRect(0, 40, 40, 40));
    ASSERT_EQ(region.size(), QSize(40, 40));
    EXPECT_TRUE(bluish(region.pixel(20, 5)));
    EXPECT_TRUE(bluish(region.pixel(20, 35)));
}

TEST_F(RasterPictureTest, RegionOfAnUnturnedPicture) {
    const RasterPicture picture =
        LoadRasterPicture(tree.writeFile("halves.png", test::encodeImage(halves(80, 40), "png")));
    const QImage region = picture.decodeRegion(QRect(0, 0, 30, 1000));
    ASSERT_EQ(region.size(), QSize(30, 40));
    EXPECT_TRUE(reddish(region.pixel(29, 39)));
}

// Progressive JPEGs of ordinary size, and a sequential one of the size
// that is refused when progressive, are shown.
TEST_F(RasterPictureTest, ProgressiveJpegOfOrdinarySizeAndLargeSequentialJpegShown) {
    const RasterPicture progressive =
        LoadRasterPicture(tree.writeFile("progressive.jpg", test::progressiveJpeg(halves(640, 480))));
    ASSERT_TRUE(progressive.isRaster());
    const QImage scaled = progressive.decodeScaled(QSize(64, 48));
    ASSERT_EQ(scaled.size(), QSize(64, 48));
    EXPECT_TRUE(reddish(scaled.pixel(5, 24)));
    EXPECT_TRUE(bluish(scaled.pixel(58, 24)));

    const RasterPicture sequential = LoadRasterPicture(tree.writeFile(
        "claim.jpg", test::jpegClaimingSize(test::encodeImage(halves(64, 48), "jpeg"), 16000, 15000, true)));
    EXPECT_TRUE(sequential.isRaster());
    EXPECT_EQ(sequential.size(), QSize(16000, 15000));
}

// mozjpeg's optimised progressive files have up to 20-30 scans; with a
// margin, such a file is shown.
TEST_F(RasterPictureTest, ProgressiveJpegOfThirtyScansShown) {
    const RasterPicture picture = LoadRasterPicture(
        tree.writeFile("scans.jpg", test::jpegWithScans(test::progressiveJpeg(halves(640, 480)), 30)));
    ASSERT_TRUE(picture.isRaster());
    const QImage scaled = picture.decodeScaled(QSize(64, 48));
    ASSERT_EQ(scaled.size(), QSize(64, 48));
    EXPECT_TRUE(reddish(scaled.pixel(5, 24)));
    EXPECT_TRUE(bluish(scaled.pixel(58, 24)));
}

// The decoder passes over a restart marker and stray bytes before the
// frame header, and over an APP15 segment that holds the bytes of a short
// frame header. The file is the picture, and no header is read beyond its
// length.
TEST_F(RasterPictureTest, JpegWithRestartMarkerBeforeItsFrameShown) {
    for (const std::string& jpeg :
         {test::progressiveJpeg(halves(64, 48)), test::encodeImage(halves(64, 48), "jpeg")}) {
        const RasterPicture picture =
            LoadRasterPicture(tree.writeFile("restart.jpg", test::jpegWithRestartMarkerFirst(jpeg)));
        ASSERT_TRUE(picture.isRaster());
        EXPECT_EQ(picture.size(), QSize(64, 48));
        const QImage image = picture.decodeScaled(QSize(64, 48));
        ASSERT_EQ(image.size(), QSize(64, 48));
        EXPECT_TRUE(reddish(image.pixel(5, 24)));
        EXPECT_TRUE(bluish(image.pixel(58, 24)));
    }
}

// A GIF's logical screen may be far larger than its one frame and than the
// size Qt reports for it; Qt draws the frame onto the whole screen. What is
// decoded is the picture that was measured, so that a pane never draws more.
TEST_F(RasterPictureTest, GifWithAScreenLargerThanItsFrameDecodesAtItsSize) {
    std::string gif = test::gifOfHalves(64, 48);
    gif[6] = static_cast<char>(3000 & 0xFF);
    gif[7] = static_cast<char>(3000 >> 8);
    gif[8] = static_cast<char>(3000 & 0xFF);
    gif[9] = static_cast<char>(3000 >> 8);
    const RasterPicture picture = LoadRasterPicture(tree.writeFile("screen.gif", gif));
    ASSERT_TRUE(picture.isRaster());
    const QSize size = picture.size();
    const QImage whole = picture.decodeRegion(QRect(QPoint(0, 0), size));
    ASSERT_EQ(whole.size(), size);
    EXPECT_TRUE(reddish(whole.pixel(2, 2)));
    const QImage scaled = picture.decodeScaled(size / 2);
    ASSERT_EQ(scaled.size(), size / 2);
    EXPECT_TRUE(reddish(scaled.pixel(1, 1)));
}

TEST_F(RasterPictureTest, TruncatedJpegGivesWhatDecodedAndDamagedPngNothing) {
    const std::string jpeg = test::encodeImage(halves(256, 256), "jpeg");
    const RasterPicture cutJpeg =
        LoadRasterPicture(tree.writeFile("cut.jpg", jpeg.substr(0, jpeg.size() / 2)));
    ASSERT_TRUE(cutJpeg.isRaster());
    const QImage partial = cutJpeg.decodeScaled(QSize(256, 256));
    ASSERT_FALSE(partial.isNull());
    EXPECT_TRUE(reddish(partial.pixel(5, 5)));

    std::string png = test::encodeImage(halves(256, 256), "png");
    png.resize(png.size() / 2);
    const RasterPicture cutPng = LoadRasterPicture(tree.writeFile("cut.png", png));
    ASSERT_TRUE(cutPng.isRaster());
    EXPECT_TRUE(cutPng.decodeScaled(QSize(256, 256)).isNull());
}

TEST_F(RasterPictureTest, FileClosedWhenThePictureGoes) {
    const std::string path =
        tree.writeFile("red.png", test::encodeImage(test::solidImage(5, 4, Qt::red), "png"));
    const int before = test::openDescriptorCount();
    {
        RasterPicture picture = LoadRasterPicture(path);
        ASSERT_TRUE(picture.isRaster());
        EXPECT_EQ(test::openDescriptorCount(), before + 1);
        picture.release();
        EXPECT_EQ(test::openDescriptorCount(), before);
        EXPECT_TRUE(picture.decodeScaled(QSize(5, 4)).isNull());
    }
    { const RasterPicture refused = LoadRasterPicture(tree.writeFile("x.svg", "<svg/>")); }
    EXPECT_EQ(test::openDescriptorCount(), before);
    { const RasterPicture kept = LoadRasterPicture(path); }
    EXPECT_EQ(test::openDescriptorCount(), before);
}

TEST_F(RasterPictureTest, DescriptorNotInherited) {
    const std::string path =
        tree.writeFile("red.png", test::encodeImage(test::solidImage(5, 4, Qt::red), "png"));
    std::vector<bool> openBefore;
    for (int fd = 0; fd < 1024; ++fd) openBefore.push_back(::fcntl(fd, F_GETFD) != -1);
    const RasterPicture picture = LoadRasterPicture(path);
    int added = 0;
    for (int fd = 0; fd < 1024; ++fd) {
        const int flags = ::fcntl(fd, F_GETFD);
        if (flags == -1 || openBefore[static_cast<std::size_t>(fd)]) continue;
        ++added;
        EXPECT_TRUE(flags & FD_CLOEXEC) << "descriptor " << fd;
    }
    EXPECT_EQ(added, 1);
}

}  // namespace
}  // namespace sorvane
