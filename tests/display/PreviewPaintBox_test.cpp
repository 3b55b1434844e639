#include "display/PreviewPaintBox.h"

#include <ostream>
#include <string>

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include "tests/display/TestPictures.h"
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

    // What the pane shows now, painted through its own paint handler.
    QImage shown() { return box.grab().toImage().convertToFormat(QImage::Format_RGB32); }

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

TEST_F(PreviewPaintBoxTest, TransparentPartsShowWhite) {
    show(tree.writeFile("clear.png", test::encodeImage(test::solidImage(50, 50, Qt::transparent), "png")));
    EXPECT_EQ(shown().pixel(10, 10), kWhite);
}

TEST_F(PreviewPaintBoxTest, PaintsWithinRepaintNow) {
    show(tree.writeFile("red.png", test::encodeImage(test::solidImage(10, 10, Qt::red), "png")));
    int asked = 0;
    PreviewPaintBox counting([&] { ++asked; return CurrentPicture; }, QSize(640, 480));
    counting.resize(50, 50);
    counting.repaintNow();
    EXPECT_EQ(asked, 0) << "a hidden pane paints nothing";
    counting.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&counting));
    asked = 0;
    counting.repaintNow();
    EXPECT_EQ(asked, 1);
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
                    WhiteCase{"Svg", "drawing.svg",
                              "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" "
                              "height=\"100\"><rect width=\"100\" height=\"100\" fill=\"red\"/></svg>\n"},
                    WhiteCase{"DecompressionBomb", "bomb.png", test::pngClaimingSize(100000, 100000)}),
    [](const testing::TestParamInfo<WhiteCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace sorvane
