#include "display/PreviewPaintBox.h"

#include <ostream>
#include <string>

#include <unistd.h>

#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include "display/core/RasterPicture.h"
#include "tests/display/OpenDescriptors.h"
#include "tests/display/SettledPane.h"
#include "tests/display/TestPictures.h"
#include "tests/support/Pixels.h"
#include "tests/support/TempTree.h"

namespace sorvane {
namespace {

const QSize kPane(372, 415);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);

// The pane in a window of its own on the offscreen screen.
class PreviewPaintBoxTest : public testing::Test {
protected:
    PreviewPaintBoxTest() : box([this] { return CurrentPicture; }, QSize(1024, 768)) {
        box.resize(kPane);
        box.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
    }

    // What the pane shows once its picture is decoded.
    QImage shown() { return test::settledPane(box); }

    void show(const std::string& path) {
        CurrentPicture = path;
        box.repaintNow();
    }

    test::TempTree tree;
    std::string CurrentPicture;
    PreviewPaintBox box;
};

TEST_F(PreviewPaintBoxTest, RedPictureFillsItsFittedSizeAndWhiteBeyond) {
    // 800 x 600 fits the pane as 372 x 279.
    show(tree.writeFile("red.png", test::encodeImage(test::solidImage(800, 600, Qt::red), "png")));
    const QImage pane = shown();
    ASSERT_EQ(pane.size(), kPane);
    EXPECT_EQ(pane.pixel(0, 0), kRed);
    EXPECT_EQ(pane.pixel(371, 277), kRed);
    EXPECT_EQ(pane.pixel(10, 281), kWhite);
    EXPECT_EQ(pane.pixel(371, 414), kWhite);
}

TEST_F(PreviewPaintBoxTest, SmallPictureAtItsOwnSizeTopLeft) {
    show(tree.writeFile("small.png", test::encodeImage(test::solidImage(100, 50, Qt::red), "png")));
    const QImage pane = shown();
    EXPECT_EQ(pane.pixel(0, 0), kRed);
    EXPECT_EQ(pane.pixel(99, 49), kRed);
    EXPECT_EQ(pane.pixel(100, 0), kWhite);
    EXPECT_EQ(pane.pixel(0, 50), kWhite);
}

// 300 x 600 fits as 207.5 x 415: the last column is half covered, not
// rounded either way.
TEST_F(PreviewPaintBoxTest, FractionOfTheDestinationKept) {
    show(tree.writeFile("tall.png", test::encodeImage(test::solidImage(300, 600, Qt::red), "png")));
    const QImage pane = shown();
    EXPECT_EQ(pane.pixel(206, 414), kRed);
    const QRgb half = pane.pixel(207, 200);
    EXPECT_EQ(qRed(half), 255);
    EXPECT_NEAR(qGreen(half), 128, 2);
    EXPECT_NEAR(qBlue(half), 128, 2);
    EXPECT_EQ(pane.pixel(208, 200), kWhite);
}

// Exactly the pane's size takes the scaled call at a ratio of 1.0: every
// pixel as it is, nothing resampled or blurred.
TEST_F(PreviewPaintBoxTest, PictureOfThePanesSizeShownPixelForPixel) {
    QImage checks(kPane, QImage::Format_RGB32);
    for (int y = 0; y < checks.height(); ++y)
        for (int x = 0; x < checks.width(); ++x)
            checks.setPixel(x, y, (x + y) % 2 == 0 ? kRed : qRgb(0, 0, 255));
    show(tree.writeFile("exact.png", test::encodeImage(checks, "png")));
    EXPECT_EQ(shown(), checks);
}

// One pixel wide and a thousand high, it fits the pane's height as a
// sliver of less than a pixel; one pixel high, a hair across the top.
TEST_F(PreviewPaintBoxTest, OnePixelPicturesLeaveATraceAndTheRestWhite) {
    show(tree.writeFile("wire.png", test::encodeImage(test::solidImage(1, 1000, Qt::red), "png")));
    QImage pane = shown();
    EXPECT_EQ(qRed(pane.pixel(0, 200)), 255);
    EXPECT_LT(qGreen(pane.pixel(0, 200)), 255);
    EXPECT_EQ(pane.pixel(1, 200), kWhite);

    show(tree.writeFile("hair.png", test::encodeImage(test::solidImage(1000, 1, Qt::red), "png")));
    pane = shown();
    EXPECT_LT(qGreen(pane.pixel(200, 0)), 255);
    EXPECT_EQ(pane.pixel(200, 1), kWhite);
}

TEST_F(PreviewPaintBoxTest, TransparentPartsShowWhite) {
    show(tree.writeFile("clear.png", test::encodeImage(test::solidImage(50, 50, Qt::transparent), "png")));
    EXPECT_EQ(shown().pixel(10, 10), kWhite);
}

TEST_F(PreviewPaintBoxTest, PaintsWithinRepaintNow) {
    show(tree.writeFile("red.png", test::encodeImage(test::solidImage(10, 10, Qt::red), "png")));
    int asked = 0;
    PreviewPaintBox counting(
        [&] {
            ++asked;
            return CurrentPicture;
        },
        QSize(640, 480));
    counting.resize(50, 50);
    counting.repaintNow();
    EXPECT_EQ(asked, 0) << "a hidden pane paints nothing";
    counting.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&counting));
    asked = 0;
    counting.repaintNow();
    EXPECT_EQ(asked, 1);
}

using test::bluish;
using test::reddish;

// A camera's portrait: stored sideways (left half red, right half blue)
// with EXIF orientation 6, so upright it is 400 x 800, red above blue, and
// fits the pane by its height as 207.5 x 415.
TEST_F(PreviewPaintBoxTest, PortraitPhotoShownUprightAndFittedByItsUprightSize) {
    QImage stored(800, 400, QImage::Format_RGB32);
    stored.fill(Qt::blue);
    QPainter(&stored).fillRect(0, 0, 400, 400, Qt::red);
    show(tree.writeFile("portrait.jpg", test::withExifOrientation(test::encodeImage(stored, "jpeg"), 6)));
    const QImage pane = shown();
    EXPECT_TRUE(reddish(pane.pixel(100, 20)));
    EXPECT_TRUE(reddish(pane.pixel(200, 190)));
    EXPECT_TRUE(bluish(pane.pixel(100, 230)));
    EXPECT_TRUE(bluish(pane.pixel(200, 414)));
    EXPECT_EQ(pane.pixel(209, 100), kWhite);
    EXPECT_EQ(pane.pixel(371, 300), kWhite);
}

TEST_F(PreviewPaintBoxTest, ResizingRefitsOnTheNextPaint) {
    show(tree.writeFile("red.png", test::encodeImage(test::solidImage(800, 600, Qt::red), "png")));
    box.resize(200, 200);
    const QImage pane = shown();
    ASSERT_EQ(pane.size(), QSize(200, 200));
    EXPECT_EQ(pane.pixel(199, 148), kRed);
    EXPECT_EQ(pane.pixel(10, 151), kWhite);
}

// Beyond the screen-sized buffer (a pane stretched over another screen)
// the pane is white; within it the picture is drawn as usual.
TEST_F(PreviewPaintBoxTest, PaneBeyondTheBufferIsWhite) {
    PreviewPaintBox wide([this] { return CurrentPicture; }, QSize(200, 100));
    wide.resize(kPane);
    wide.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wide));
    CurrentPicture = tree.writeFile("red.png", test::encodeImage(test::solidImage(800, 600, Qt::red), "png"));
    const QImage pane = test::settledPane(wide);
    EXPECT_EQ(pane.pixel(0, 0), kRed);
    EXPECT_EQ(pane.pixel(199, 99), kRed);
    EXPECT_EQ(pane.pixel(250, 50), kWhite);
    EXPECT_EQ(pane.pixel(50, 150), kWhite);
}

TEST_F(PreviewPaintBoxTest, PaintLeavesNoFileOpen) {
    const std::string path =
        tree.writeFile("red.jpg", test::encodeImage(test::solidImage(800, 600, Qt::red), "jpeg"));
    // The decoding threads keep a descriptor each for their own wake-ups,
    // made with the first decode: counted after one.
    show(tree.writeFile("first.png", test::encodeImage(test::solidImage(8, 8, Qt::red), "png")));
    EXPECT_EQ(shown().pixel(5, 5), kRed);
    const int before = test::openDescriptorCount();
    show(path);
    EXPECT_TRUE(reddish(shown().pixel(5, 5)));
    EXPECT_EQ(test::openDescriptorCount(), before);

    // Nor does any way of refusing a file.
    std::string damaged = test::encodeImage(test::solidImage(300, 300, Qt::red), "png");
    damaged.resize(damaged.size() / 2);
    const std::string huge = tree.writeFile("huge.gif", test::gifOfHalves(8, 8));
    ASSERT_EQ(::truncate(huge.c_str(), kMaxPictureFileBytes + 1), 0);
    for (const std::string& refused :
         {tree.writeFile("bomb.png", test::pngClaimingSize(100000, 100000)),
          tree.writeFile("drawing.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>"),
          tree.writeFile("notes.jpg", "text"), tree.writeFile("cut.png", damaged), huge,
          tree.makeFifo("fifo.jpg"), tree.makeFolder("folder.jpg")}) {
        SCOPED_TRACE(refused);
        show(refused);
        EXPECT_EQ(shown().pixel(5, 5), kWhite);
        EXPECT_EQ(test::openDescriptorCount(), before);
    }
}

struct WhiteCase {
    const char* name;
    std::string fileName;
    std::string content;
};

void PrintTo(const WhiteCase& c, std::ostream* os) { *os << c.name; }

class PreviewStaysWhite : public PreviewPaintBoxTest, public testing::WithParamInterface<WhiteCase> {};

TEST_P(PreviewStaysWhite, AfterARedPicture) {
    show(tree.writeFile("red.png", test::encodeImage(test::solidImage(800, 600, Qt::red), "png")));
    ASSERT_EQ(shown().pixel(0, 0), kRed);
    const WhiteCase& c = GetParam();
    show(c.fileName.empty() ? std::string() : tree.writeFile(c.fileName, c.content));
    const QImage pane = shown();
    EXPECT_EQ(pane.pixel(0, 0), kWhite);
    EXPECT_EQ(pane.pixel(200, 200), kWhite);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PreviewStaysWhite,
    testing::Values(WhiteCase{"NoCurrentPicture", "", ""},
                    WhiteCase{"TextNamedJpg", "notes.jpg", "This is a text file, not a picture.\n"},
                    WhiteCase{
                        "Svg", "drawing.svg",
                        "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" "
                        "height=\"100\"><rect width=\"100\" height=\"100\" fill=\"red\"/></svg>\n"},
                    WhiteCase{"DecompressionBomb", "bomb.png", test::pngClaimingSize(100000, 100000)}),
    [](const testing::TestParamInfo<WhiteCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace sorvane
