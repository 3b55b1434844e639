#include "display/PaneCopy.h"

#include <cstdlib>
#include <string>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

#include "display/PreviewPaintBox.h"
#include "display/Viewer.h"
#include "tests/display/SettledPane.h"
#include "tests/display/TestPictures.h"
#include "tests/support/ChildTestRun.h"
#include "tests/support/TempTree.h"

// Panes on a screen scaled by 2, as on most laptops with a high-density
// screen: every pixel of the screen comes from the picture, none doubled.

namespace sorvane {
namespace {

constexpr const char* kScaledChild = "SORVANE_SCALED_SCREEN_CHILD";

// Columns of one pixel, black and white by turns: doubled pixels or a
// reduction show at once.
QImage columns(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, x % 2 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return image;
}

// The pane's pixels as the screen holds them, one for each device pixel.
QImage devicePixels(QWidget& pane) {
    const QPixmap grabbed = pane.grab();
    EXPECT_EQ(grabbed.devicePixelRatio(), 2.0);
    return grabbed.toImage().convertToFormat(QImage::Format_RGB32);
}

// Whether row `y` of `image` alternates black and white over its first
// `width` device pixels.
bool alternates(const QImage& image, int y, int width) {
    for (int x = 0; x < width; ++x)
        if (image.pixel(x, y) != (x % 2 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255))) return false;
    return true;
}

class ScaledScreenClient : public testing::Test {
protected:
    void SetUp() override {
        if (std::getenv(kScaledChild) == nullptr)
            GTEST_SKIP() << "runs only as the child of PaneOnAScaledScreen";
        const QScreen* screen = QGuiApplication::primaryScreen();
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->devicePixelRatio(), 2.0);
        ASSERT_EQ(primaryScreenDevicePixels(), screen->size() * 2)
            << "the buffers hold the screen's device pixels";
    }

    test::TempTree tree;
};

// A pane of 200 x 100 holds 400 x 200 picture pixels: a picture of that
// size is shown at its own size, pixel for pixel, not reduced to 200 x 100
// and doubled.
TEST_F(ScaledScreenClient, PreviewShowsEveryDevicePixelOfThePicture) {
    const std::string path = tree.writeFile("columns.png", test::encodeImage(columns(400, 200), "png"));
    PreviewPaintBox box([&]() -> const std::string& { return path; }, primaryScreenDevicePixels());
    box.resize(200, 100);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    test::settledPane(box);
    const QImage pane = devicePixels(box);
    ASSERT_EQ(pane.size(), QSize(400, 200));
    EXPECT_TRUE(alternates(pane, 0, 400));
    EXPECT_TRUE(alternates(pane, 199, 400));
}

// The viewer's own size is one picture pixel per device pixel: a picture of
// 100 x 60 takes 50 x 30 of the layout and shows all its pixels.
TEST_F(ScaledScreenClient, ViewerShowsThePictureAtOnePixelPerDevicePixel) {
    const std::string path = tree.writeFile("columns.png", test::encodeImage(columns(100, 60), "png"));
    TForm2 viewer(nullptr);
    viewer.ShowPicture(path);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !viewer.waitsForDecode(); }));
    auto* box = viewer.findChild<QWidget*>(QStringLiteral("PaintBox"));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->size() == QSize(50, 30); })) << "the paint box is 50 x 30";
    const QImage pane = devicePixels(*box);
    ASSERT_EQ(pane.size(), QSize(100, 60));
    EXPECT_TRUE(alternates(pane, 0, 100));
    EXPECT_TRUE(alternates(pane, 59, 100));
}

TEST(PaneOnAScaledScreen, EveryDevicePixelComesFromThePicture) {
    test::ExpectTestsToPassInAChild("ScaledScreenClient.*", {{"QT_SCALE_FACTOR", "2"}, {kScaledChild, "1"}});
}

}  // namespace
}  // namespace sorvane
