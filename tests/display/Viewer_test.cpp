#include "display/Viewer.h"

#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "tests/display/TestPictures.h"
#include "tests/support/Pixels.h"
#include "tests/support/TempTree.h"

namespace sorvane {
namespace {

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);

// A plain main window on the offscreen screen with the viewer it owns.
class ViewerTest : public testing::Test {
protected:
    ViewerTest() {
        mainWindow.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
        placeMainWindow(QRect(100, 80, 700, 500));
    }

    // Gives the main window this outer rectangle, frame included.
    void placeMainWindow(const QRect& outer) {
        const QSize frame = mainWindow.frameGeometry().size() - mainWindow.size();
        mainWindow.resize(outer.size() - frame);
        mainWindow.move(outer.topLeft());
        EXPECT_TRUE(QTest::qWaitFor([&] { return mainWindow.frameGeometry() == outer; }));
    }

    QWidget* paintBox() { return viewer.findChild<QWidget*>(QStringLiteral("PaintBox")); }
    QScrollArea* scrollBox() { return viewer.findChild<QScrollArea*>(QStringLiteral("ScrollBox1")); }
    // Paints until the viewer no longer waits for a decode: its picture is
    // shown, and the paint box has the picture's size.
    void settle() {
        EXPECT_TRUE(QTest::qWaitFor([&] {
            paintBox()->grab();
            return !viewer.waitsForDecode();
        })) << "the viewer still waits for a decode";
    }
    QImage shown() {
        settle();
        return paintBox()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    std::string picture(const char* name, int width, int height, QColor colour = Qt::red) {
        return tree.writeFile(name, test::encodeImage(test::solidImage(width, height, colour), "png"));
    }

    static testing::AssertionResult allWhite(const QImage& image) {
        return test::allPixelsAre(image, kWhite);
    }

    test::TempTree tree;
    QWidget mainWindow;
    TForm2 viewer{&mainWindow};
};

TEST_F(ViewerTest, CreatedHiddenOnTopWithItsFirstSizes) {
    EXPECT_FALSE(viewer.isVisible());
    EXPECT_TRUE(viewer.isWindow());
    EXPECT_TRUE(viewer.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(viewer.frameGeometry().size(), QSize(362, 386));
    ASSERT_NE(paintBox(), nullptr);
    EXPECT_EQ(paintBox()->size(), QSize(350, 355));
    EXPECT_EQ(paintBox()->pos(), QPoint(0, 0));
    EXPECT_EQ(scrollBox()->frameShadow(), QFrame::Sunken);
}

TEST_F(ViewerTest, EmptyPictureAtStartShowsCentredWhite350x355) {
    viewer.ShowPicture("");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    settle();
    EXPECT_EQ(viewer.windowTitle(), QString());
    EXPECT_EQ(viewer.ViewerPicture(), "");
    // (700 - 362) / 2 = 169 and (500 - 386) / 2 = 57 from the main window's corner.
    EXPECT_EQ(viewer.frameGeometry(), QRect(100 + 169, 80 + 57, 362, 386));
    const QImage area = shown();
    EXPECT_EQ(area.size(), QSize(350, 355));
    EXPECT_TRUE(allWhite(area));
}

TEST_F(ViewerTest, CentringRoundsTowardZeroAndStaysOnScreen) {
    // An outer size one pixel smaller than the viewer's both ways: the
    // differences of -1 halve to 0, not -1.
    placeMainWindow(QRect(10, 20, 361, 385));
    viewer.ShowPicture("");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    settle();
    EXPECT_EQ(viewer.frameGeometry().topLeft(), QPoint(10, 20));

    TForm2 second(&mainWindow);
    placeMainWindow(QRect(0, 0, 100, 100));
    second.ShowPicture("");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    EXPECT_EQ(second.frameGeometry().topLeft(), QPoint(0, 0));
}

TEST_F(ViewerTest, PictureSizesThePaintBoxAndShowsAtItsOwnSize) {
    const std::string path = picture("red.png", 200, 120);
    viewer.ShowPicture(path);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    settle();
    EXPECT_EQ(viewer.ViewerPicture(), path);
    EXPECT_EQ(viewer.windowTitle(), QString::fromStdString(path));
    EXPECT_EQ(paintBox()->size(), QSize(200, 120));
    const QImage area = shown();
    EXPECT_EQ(area.pixel(0, 0), kRed);
    EXPECT_EQ(area.pixel(199, 119), kRed);
    EXPECT_FALSE(scrollBox()->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(scrollBox()->verticalScrollBar()->isVisible());
}

TEST_F(ViewerTest, SmallPictureTopLeftAndTheRestButtonFace) {
    viewer.ShowPicture(picture("small.png", 40, 30));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    settle();
    const QImage window = scrollBox()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(window.pixel(0, 0), kRed);
    EXPECT_EQ(window.pixel(39, 29), kRed);
    const QRgb buttonFace = viewer.palette().color(QPalette::Button).rgb();
    EXPECT_EQ(window.pixel(45, 10), buttonFace);
    EXPECT_EQ(window.pixel(10, 35), buttonFace);
    EXPECT_EQ(window.pixel(window.width() - 1, window.height() - 1), buttonFace);
}

TEST_F(ViewerTest, LargePictureGetsScrollBars) {
    viewer.ShowPicture(picture("big.png", 900, 700));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    settle();
    EXPECT_EQ(paintBox()->size(), QSize(900, 700));
    EXPECT_TRUE(QTest::qWaitFor([&] { return scrollBox()->horizontalScrollBar()->isVisible(); }));
    EXPECT_TRUE(scrollBox()->verticalScrollBar()->isVisible());
}

// The buffer is as large as the screen; a larger picture is composed only
// within it, and the paint box beyond it is white.
TEST_F(ViewerTest, PictureLargerThanTheScreenComposedWithinTheBuffer) {
    const QSize screen = QGuiApplication::primaryScreen()->size();
    viewer.ShowPicture(picture("huge.png", screen.width() + 100, screen.height() + 50));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    settle();
    EXPECT_EQ(paintBox()->size(), screen + QSize(100, 50));
    const QImage area = shown();
    EXPECT_EQ(area.pixel(0, 0), kRed);
    EXPECT_EQ(area.pixel(screen.width() - 1, screen.height() - 1), kRed);
    EXPECT_EQ(area.pixel(screen.width() + 50, 10), kWhite);
    EXPECT_EQ(area.pixel(10, screen.height() + 20), kWhite);
}

TEST_F(ViewerTest, NonPictureAfterPictureKeepsTheSizeWhite) {
    viewer.ShowPicture(picture("red.png", 200, 120));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    settle();
    const std::string text = tree.writeFile("notes.jpg", "not a picture");
    viewer.ShowPicture(text);
    EXPECT_EQ(viewer.ViewerPicture(), text);
    EXPECT_EQ(viewer.windowTitle(), QString::fromStdString(text));
    EXPECT_TRUE(allWhite(shown()));
    EXPECT_EQ(paintBox()->size(), QSize(200, 120));

    // A missing file empties the caption and keeps the size too.
    viewer.ShowPicture(tree.path("gone.png"));
    EXPECT_EQ(viewer.ViewerPicture(), "");
    EXPECT_EQ(viewer.windowTitle(), QString());
    EXPECT_EQ(paintBox()->size(), QSize(200, 120));
    EXPECT_TRUE(allWhite(shown()));
}

// A file that exists but cannot be read is no picture: its path stands in
// the caption, and the area keeps its size and is white.
TEST_F(ViewerTest, UnreadableFileKeepsItsPathInTheCaption) {
    std::string unreadable = picture("locked.png", 50, 50);
    ::chmod(unreadable.c_str(), 0);
    // The superuser reads any file of its own; the kernel's write-only
    // settings it cannot read either.
    if (::access(unreadable.c_str(), R_OK) == 0) unreadable = "/proc/sys/vm/drop_caches";
    if (::access(unreadable.c_str(), F_OK) != 0 || ::access(unreadable.c_str(), R_OK) == 0)
        GTEST_SKIP() << "no unreadable file here";

    viewer.ShowPicture(picture("red.png", 200, 120));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    settle();
    viewer.ShowPicture(unreadable);
    EXPECT_EQ(viewer.ViewerPicture(), unreadable);
    EXPECT_EQ(viewer.windowTitle(), QString::fromStdString(unreadable));
    EXPECT_EQ(paintBox()->size(), QSize(200, 120));
    EXPECT_TRUE(allWhite(shown()));
}

TEST_F(ViewerTest, ShownFileGoneLaterPaintsWhite) {
    const std::string path = picture("red.png", 50, 50);
    viewer.ShowPicture(path);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    settle();
    ASSERT_EQ(shown().pixel(0, 0), kRed);
    ASSERT_EQ(std::remove(path.c_str()), 0) << "the paint left the file open or locked";
    EXPECT_EQ(viewer.ViewerPicture(), path);
    EXPECT_TRUE(allWhite(shown()));
}

// The part of the picture shown is kept between paints, but only for the
// file as it was: rewritten, the next paint (a scroll, an exposure) shows it
// as it is now, and a larger picture resizes the area once it is decoded.
TEST_F(ViewerTest, ShownFileRewrittenShowsItsNewStateAtTheNextPaint) {
    const std::string path = picture("picture.png", 200, 120);
    viewer.ShowPicture(path);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    ASSERT_EQ(shown().pixel(10, 10), kRed);
    picture("picture.png", 200, 120, Qt::blue);
    EXPECT_EQ(shown().pixel(10, 10), qRgb(0, 0, 255));

    picture("picture.png", 300, 150, Qt::green);
    viewer.ShowPicture(path);
    settle();
    EXPECT_EQ(paintBox()->size(), QSize(300, 150));
    EXPECT_EQ(shown().pixel(250, 140), qRgb(0, 255, 0));
}

TEST_F(ViewerTest, NameThatIsNotUtf8IsShownAndPainted) {
    const std::string path = picture("\xff\xfe-photo.png", 40, 30);
    viewer.ShowPicture(path);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    settle();
    EXPECT_EQ(viewer.ViewerPicture(), path);
    EXPECT_TRUE(viewer.windowTitle().endsWith(QStringLiteral("-photo.png")));
    EXPECT_EQ(paintBox()->size(), QSize(40, 30));
    EXPECT_EQ(shown().pixel(0, 0), kRed);
}

TEST_F(ViewerTest, ClosingHidesAndTheNextShowingKeepsPlaceSizeAndScroll) {
    viewer.ShowPicture(picture("big.png", 1500, 1500));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    settle();
    viewer.setGeometry(30, 40, 300, 250);
    scrollBox()->horizontalScrollBar()->setValue(123);
    scrollBox()->verticalScrollBar()->setValue(45);
    const QRect place = viewer.frameGeometry();

    EXPECT_TRUE(viewer.close());
    EXPECT_FALSE(viewer.isVisible());
    EXPECT_FALSE(mainWindow.isHidden());

    const std::string next = picture("next.png", 1400, 1400, Qt::blue);
    viewer.ShowPicture(next);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    settle();
    EXPECT_EQ(viewer.frameGeometry(), place);
    EXPECT_EQ(viewer.ViewerPicture(), next);
    EXPECT_EQ(scrollBox()->horizontalScrollBar()->value(), 123);
    EXPECT_EQ(scrollBox()->verticalScrollBar()->value(), 45);
}

TEST_F(ViewerTest, ShowPictureActivatesTheViewer) {
    QApplication::setActiveWindow(&mainWindow);
    viewer.ShowPicture("");
    EXPECT_TRUE(QTest::qWaitForWindowActive(&viewer));
}

// Keys that no shortcut takes do nothing in the viewer, not even scroll.
TEST_F(ViewerTest, KeysDoNotScroll) {
    viewer.ShowPicture(picture("big.png", 1500, 1500));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer));
    QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &viewer;
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_PageDown, Qt::Key_End, Qt::Key_Right})
        QTest::keyClick(target, key);
    EXPECT_EQ(scrollBox()->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(scrollBox()->verticalScrollBar()->value(), 0);
}

}  // namespace
}  // namespace sorvane
