// The preview pane while its pictures decode on other threads: what it
// shows meanwhile, and that what it shows once settled is always the file
// as it is now, whatever happened to it since it was decoded.

#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include "display/PreviewPaintBox.h"
#include "display/core/RasterPicture.h"
#include "tests/display/SettledPane.h"
#include "tests/display/TestPictures.h"
#include "tests/support/TempTree.h"

namespace sorvane {
namespace {

const QSize kPane(320, 240);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kWhite = qRgb(255, 255, 255);

// "p3.png" for ("p", 3).
std::string numbered(const char* stem, int number) {
    return std::string(stem).append(std::to_string(number)).append(".png");
}

std::string png(int width, int height, QColor colour) {
    return test::encodeImage(test::solidImage(width, height, colour), "png");
}

class PreviewDecodesTest : public testing::Test {
protected:
    PreviewDecodesTest() { box = makeBox(); }

    std::unique_ptr<PreviewPaintBox> makeBox() {
        auto made = std::make_unique<PreviewPaintBox>([this] { return current; }, QSize(1024, 768));
        made->setNeighbours([this] { return neighbours; });
        made->resize(kPane);
        made->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(made.get()));
        return made;
    }

    QImage settled(const std::string& path) {
        current = path;
        return test::settledPane(*box);
    }

    // What the pane shows at once, before any decode came back.
    QImage now(const std::string& path) {
        current = path;
        return box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    void waitForDecodesAhead() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !box->loader().busy(); }));
    }

    test::TempTree tree;
    std::string current;
    std::vector<std::string> neighbours;
    std::unique_ptr<PreviewPaintBox> box;
};

// What happens to a picture's file after it was decoded ahead and before
// the pane comes to show it.
struct ChangeCase {
    const char* name;
    std::function<void(test::TempTree& tree, const std::string& path)> change;
    QRgb expected;
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

const ChangeCase kChanges[] = {
    {"RewrittenInPlace",
     [](test::TempTree& t, const std::string&) { t.writeFile("next.png", png(800, 600, Qt::blue)); }, kBlue},
    {"ReplacedByAnotherPicture",
     [](test::TempTree& t, const std::string& path) {
         const std::string other = t.writeFile("other.png", png(800, 600, Qt::blue));
         ASSERT_EQ(std::rename(other.c_str(), path.c_str()), 0);
     },
     kBlue},
    {"ReplacedByPictureOfTheSameSize",
     [](test::TempTree& t, const std::string& path) {
         // As large in pixels and much the same in bytes: the file's
         // identity tells them apart.
         const std::string other = t.writeFile("other.png", png(800, 600, Qt::red));
         ASSERT_EQ(std::rename(other.c_str(), path.c_str()), 0);
     },
     kRed},
    {"ReplacedByFifo",
     [](test::TempTree& t, const std::string& path) {
         ASSERT_EQ(std::remove(path.c_str()), 0);
         t.makeFifo("next.png");
     },
     kWhite},
    {"Deleted", [](test::TempTree&, const std::string& path) { ASSERT_EQ(std::remove(path.c_str()), 0); },
     kWhite},
    {"CutShort",
     [](test::TempTree& t, const std::string&) {
         t.writeFile("next.png", png(800, 600, Qt::green).substr(0, 40));
     },
     kWhite},
};

class FileChangedAfterDecode : public PreviewDecodesTest, public testing::WithParamInterface<ChangeCase> {};

TEST_P(FileChangedAfterDecode, PaneShowsTheFileAsItIsNow) {
    const ChangeCase& c = GetParam();
    const std::string first = tree.writeFile("first.png", png(800, 600, Qt::green));
    const std::string next = tree.writeFile("next.png", png(800, 600, Qt::magenta));
    neighbours = {next};
    ASSERT_EQ(settled(first).pixel(10, 10), qRgb(0, 255, 0));
    waitForDecodesAhead();
    c.change(tree, next);
    EXPECT_EQ(settled(next).pixel(10, 10), c.expected);
}

// The same change while the picture is on screen: the next paint, an
// exposure or a selection, shows the new state.
TEST_P(FileChangedAfterDecode, ShownPictureRepaintedShowsTheFileAsItIsNow) {
    const ChangeCase& c = GetParam();
    const std::string next = tree.writeFile("next.png", png(800, 600, Qt::magenta));
    ASSERT_EQ(settled(next).pixel(10, 10), qRgb(255, 0, 255));
    c.change(tree, next);
    EXPECT_EQ(settled(next).pixel(10, 10), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Changes, FileChangedAfterDecode, testing::ValuesIn(kChanges),
                         [](const testing::TestParamInfo<ChangeCase>& param) {
                             return std::string(param.param.name);
                         });

// Until the new picture is decoded the pane keeps the one it showed, and
// then shows the new one whole.
TEST_F(PreviewDecodesTest, KeepsThePreviousPictureUntilTheNextIsDecoded) {
    const std::string red = tree.writeFile("red.png", png(800, 600, Qt::red));
    const std::string blue = tree.writeFile("blue.png", png(3000, 2000, Qt::blue));
    ASSERT_EQ(settled(red).pixel(10, 10), kRed);
    const QImage meanwhile = now(blue);
    if (box->waitsForDecode()) {
        EXPECT_EQ(meanwhile.pixel(10, 10), kRed);
        EXPECT_EQ(meanwhile.pixel(300, 200), kRed);
    }
    const QImage pane = settled(blue);
    EXPECT_EQ(pane.pixel(10, 10), kBlue);
    EXPECT_EQ(pane.pixel(319, 212), kBlue);
    EXPECT_EQ(pane.pixel(10, 230), kWhite);
}

// A file rewritten while it is shown is never drawn again from its old
// decode, not even for the time the new one takes.
TEST_F(PreviewDecodesTest, ChangedFileIsNotShownFromItsOldDecodeWhileDecodingAgain) {
    const std::string path = tree.writeFile("picture.png", png(800, 600, Qt::red));
    ASSERT_EQ(settled(path).pixel(10, 10), kRed);
    tree.writeFile("picture.png", png(3000, 2000, Qt::blue));
    EXPECT_NE(now(path).pixel(10, 10), kRed);
    EXPECT_EQ(settled(path).pixel(10, 10), kBlue);
}

// Selections that follow each other faster than the pictures decode: once
// they stop, the pane shows the last one, whatever came back before it.
TEST_F(PreviewDecodesTest, BurstOfSelectionsEndsOnTheLastPicture) {
    std::vector<std::string> paths;
    for (int i = 0; i < 12; ++i)
        paths.push_back(tree.writeFile(numbered("p", i), png(2000, 1500, QColor(i * 20, 0, 255 - i * 20))));
    for (std::size_t i = 0; i < paths.size(); ++i) {
        neighbours.assign(paths.begin() + static_cast<long>(i) + 1,
                          paths.begin() + static_cast<long>(std::min(i + 4, paths.size())));
        now(paths[i]);
    }
    EXPECT_EQ(settled(paths.back()).pixel(10, 10), qRgb(11 * 20, 0, 255 - 11 * 20));
}

// Decompression bombs and damaged files among the pictures decoded ahead
// keep the window from nothing: the picture selected next still comes.
TEST_F(PreviewDecodesTest, HostileFilesAheadDelayNothing) {
    const std::string first = tree.writeFile("first.png", png(100, 100, Qt::red));
    std::string cut = png(2000, 2000, Qt::blue);
    // A GIF beyond the largest file offered to a reader, and sparse.
    const std::string huge = tree.writeFile("huge.gif", test::gifOfHalves(8, 8));
    ASSERT_EQ(::truncate(huge.c_str(), kMaxPictureFileBytes + 1), 0);
    cut.resize(cut.size() / 2);
    neighbours = {tree.writeFile("bomb.png", test::pngClaimingSize(15000, 16000)), huge,
                  tree.writeFile("cut.png", cut), tree.makeFifo("fifo.png")};
    ASSERT_EQ(settled(first).pixel(10, 10), kRed);
    const std::string last = tree.writeFile("last.png", png(100, 100, Qt::blue));
    EXPECT_EQ(settled(last).pixel(10, 10), kBlue);
    for (const std::string& hostile : neighbours)
        EXPECT_EQ(settled(hostile).pixel(10, 10), kWhite) << hostile;
}

// A file ahead that cannot be opened is tried once, not again on every
// paint of the picture shown; asked for itself, it is opened again.
TEST_F(PreviewDecodesTest, UnopenableFileAheadIsNotTriedOnEveryPaint) {
    const std::string first = tree.writeFile("first.png", png(100, 100, Qt::red));
    const std::string gone = tree.path("gone.png");
    neighbours = {tree.makeFifo("fifo.png"), gone};
    ASSERT_EQ(settled(first).pixel(10, 10), kRed);
    waitForDecodesAhead();
    box->repaint();
    EXPECT_FALSE(box->loader().busy());
    tree.writeFile("gone.png", png(100, 100, Qt::blue));
    EXPECT_EQ(settled(gone).pixel(10, 10), kBlue);
}

// Closing the pane while pictures decode: every decode is abandoned, and
// nothing is left running or delivered to a pane that has gone.
TEST_F(PreviewDecodesTest, ClosingWhileDecodingEndsCleanly) {
    std::vector<std::string> big;
    for (int i = 0; i < 4; ++i) big.push_back(tree.writeFile(numbered("big", i), png(4000, 3000, Qt::blue)));
    neighbours = {big[1], big[2], big[3]};
    now(big[0]);
    box.reset();
    box = makeBox();
    EXPECT_EQ(settled(big[0]).pixel(10, 10), kBlue);
    box.reset();
}

}  // namespace
}  // namespace sorvane
