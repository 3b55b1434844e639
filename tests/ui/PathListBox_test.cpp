/*
 * Drives a PathListBox with synthetic keys and clicks and reads back its rows, selection and
 * pixels. Paths go into an EntryList, which puts them in order, and from there into the list. The
 * selection handler adds to one counter, which lets tests tell changes made by the program, which
 * leave it alone, from those made by a user. Tests that send keys or clicks call showFocused
 * first; pixel tests wait for the window to be exposed, or to be active where the focus matters.
 */
#include "ui/PathListBox.h"

#include <string>
#include <vector>

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include "browser/EntryList.h"
#include "platform/Collator.h"
#include "tests/support/Pixels.h"
#include "ui/Glyphs.h"
#include "ui/RowDelegate.h"

namespace sorvane {
namespace {

// A list box in a window of its own, filled with `paths`, its delegate
// showing each path's last part after the last '/' (a folder's own name).
class PathListBoxTest : public testing::Test {
protected:
    PathListBoxTest() : entries(platform::userCollator(), EntryList::Duplicates::ByteIdentical) {
        // The delegate has the list as its parent, which deletes it; setItemDelegate takes no
        // ownership.
        list.setItemDelegate(new RowDelegate(
            [](std::string_view path) {
                // "/d/a/" loses its last slash, then the text after the slash at index 2 gives
                // "a". Without any slash rfind returns npos, and npos + 1 wraps to 0, so the whole
                // string is kept.
                std::string p(path);
                if (!p.empty() && p.back() == '/') p.pop_back();
                return p.substr(p.rfind('/') + 1);
            },
            [this](int flag) -> const QPixmap& {
                return glyphs[flag != 0 ? Glyphs::FolderWithSubfolders : Glyphs::Folder];
            },
            &list));
        list.setSelectionHandler([this] { ++handled; });
        list.resize(200, 120);
    }

    // All rows get the same flag. Clearing first lets a test fill the list again without keeping
    // earlier paths.
    void fill(const std::vector<std::string>& paths, int flag = 0) {
        entries.clear();
        for (const std::string& path : paths) entries.add(path, flag);
        list.fill(entries);
    }

    // A widget has the keyboard focus only while its window is active, hence the wait before
    // setFocus.
    void showFocused() {
        list.show();
        list.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
        list.setFocus();
        ASSERT_TRUE(list.hasFocus());
    }

    // RGB32 pixels read back opaque, so they compare equal to qRgb values.
    QImage shown() { return list.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Whether row `row` has any pixel of other than `fill` right of the glyph.
    bool rowHasInk(const QImage& image, int row, QRgb fill, int fromX) {
        // The band is counted from the top of the viewport, so `row` is right only while the list
        // is not scrolled.
        const QRect rightOfGlyph(fromX, row * RowDelegate::kRowHeight, image.width() - fromX,
                                 RowDelegate::kRowHeight);
        return !static_cast<bool>(test::allPixelsAre(image, fill, rightOfGlyph));
    }

    // Declared before the list, so destroyed after it: the delegate's callback returns references
    // into these glyphs.
    Glyphs glyphs;
    EntryList entries;
    PathListBox list;
    int handled = 0;
};

TEST_F(PathListBoxTest, RowsHoldPathsAndFlagsInTheListsOrder) {
    // Added in reverse on purpose: row 0 must be "/d/a/", which shows that the order comes from
    // the EntryList and not from the calls to add.
    fill({"/d/b/", "/d/a/"}, 1);
    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.rowPath(0), "/d/a/");
    EXPECT_EQ(list.rowFlag(1), 1);
    EXPECT_EQ(list.selectedRow(), -1) << "filling leaves no row selected";
    EXPECT_EQ(list.rowPath(2), "");
}

TEST_F(PathListBoxTest, ChangesByProgramRaiseNoSelectionEvent) {
    showFocused();
    fill({"/d/a", "/d/b", "/d/c"});
    list.setSelectedRow(1);
    EXPECT_EQ(list.selectedRow(), 1);
    // With b selected at row 1, removing a moves b to row 0. Removing row 0 again takes b itself
    // away and leaves only c, unselected.
    list.removeRow(0);
    EXPECT_EQ(list.selectedRow(), 0) << "the selected row moved up";
    list.removeRow(0);
    EXPECT_EQ(list.selectedRow(), -1) << "removing the selected row leaves no selection";
    // Indexes outside the rows, on either side, must change nothing; c is still there afterwards.
    list.removeRow(5);
    list.removeRow(-1);
    EXPECT_EQ(list.rowCount(), 1);
    list.setSelectedRow(-1);
    fill({"/d/x"});
    // Checked last, so it covers every fill, selection and removal above, including the one that
    // took the selected row away.
    EXPECT_EQ(handled, 0);
}

struct KeyCase {
    const char* name;
    Qt::Key key;
    int startRow;
    int selectedAfter;
    int events;
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

// Joins the fixture's list and counter with a parameter, so the key cases run on the same set-up
// as the plain tests.
class PathListBoxKeyTest : public PathListBoxTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(PathListBoxKeyTest, EachUserChangeRaisesOneEvent) {
    const KeyCase& c = GetParam();
    showFocused();
    std::vector<std::string> paths;
    // Gives 26 rows, "/d/a" at row 0 to "/d/z" at row 25, which is why End lands on 25.
    for (char name = 'a'; name <= 'z'; ++name) paths.push_back(std::string("/d/") + name);
    fill(paths);
    list.setSelectedRow(c.startRow);
    QTest::keyClick(&list, c.key);
    EXPECT_EQ(list.selectedRow(), c.selectedAfter);
    EXPECT_EQ(handled, c.events);
}

// A key that leaves the row as it was raises no event, as Down at row 25 and Home at row 0 show.
// The PageDown result depends on how many rows fit in the fixture's height of 120, so resizing the
// list there can change the 6.
INSTANTIATE_TEST_SUITE_P(
    Keys, PathListBoxKeyTest,
    testing::Values(KeyCase{"Down", Qt::Key_Down, 0, 1, 1}, KeyCase{"Up", Qt::Key_Up, 3, 2, 1},
                    KeyCase{"End", Qt::Key_End, 0, 25, 1}, KeyCase{"Home", Qt::Key_Home, 9, 0, 1},
                    KeyCase{"PageDownMovesAPage", Qt::Key_PageDown, 0, 6, 1},
                    KeyCase{"DownAtLastRowChangesNothing", Qt::Key_Down, 25, 25, 0},
                    KeyCase{"HomeAtFirstRowChangesNothing", Qt::Key_Home, 0, 0, 0}),
    [](const testing::TestParamInfo<KeyCase>& param) { return std::string(param.param.name); });

TEST_F(PathListBoxTest, TypingMatchesTheStoredPathWithoutRegardToCase) {
    showFocused();
    fill({"/data/Alpha", "/data/beta", "/Data/gamma"});
    list.setSelectedRow(2);
    // Up to "/DATA/" the text fits all three paths when case is ignored; only the final B singles
    // out row 1. The number of events depends on the matches on the way, so only a lower bound is
    // checked.
    QTest::keyClicks(&list, QStringLiteral("/DATA/B"));
    EXPECT_EQ(list.selectedRow(), 1);
    EXPECT_GE(handled, 1);
}

TEST_F(PathListBoxTest, TypingAMatchRaisesTheEventEvenForTheSelectedRow) {
    showFocused();
    fill({"/d/a", "/d/b"});
    list.setSelectedRow(0);
    // The slash begins both paths and the first match is row 0, already selected. Unlike Home on
    // the first row, a typed match still counts as an event.
    QTest::keyClick(&list, '/');
    EXPECT_EQ(list.selectedRow(), 0);
    EXPECT_EQ(handled, 1);
}

TEST_F(PathListBoxTest, TypingTheShownNameMatchesNothing) {
    showFocused();
    fill({"/d/a", "/d/b"});
    list.setSelectedRow(0);
    // The row shows "b", but its stored path begins with "/", and matching goes by the path.
    QTest::keyClick(&list, 'b');
    EXPECT_EQ(list.selectedRow(), 0) << "the selection stays when no row matches";
    EXPECT_EQ(handled, 0);
}

TEST_F(PathListBoxTest, ClickOnARowRaisesOneEventAndDoubleClickNoMore) {
    showFocused();
    fill({"/d/a", "/d/b", "/d/c"});
    // visualItemRect answers in viewport coordinates, so the clicks go to the viewport and not to
    // the list itself.
    const QPoint second = list.visualItemRect(list.item(1)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(list.selectedRow(), 1);
    EXPECT_EQ(handled, 1);
    // A double-click as the window system delivers it: a click, then the
    // double-click event in place of the second press.
    const QPoint third = list.visualItemRect(list.item(2)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, third);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, third);
    EXPECT_EQ(list.selectedRow(), 2);
    EXPECT_EQ(handled, 2) << "the double-click's first click only";
    // Aimed at row 1 while row 2 is selected, so a selection by the right button would show.
    QTest::mouseClick(list.viewport(), Qt::RightButton, {}, second);
    EXPECT_EQ(list.selectedRow(), 2) << "a right click selects nothing";
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(5, 110));
    EXPECT_EQ(list.selectedRow(), 2) << "a click below the rows keeps the selection";
    EXPECT_EQ(handled, 2);
}

// Ctrl with a click or Space, the one way Qt's views let the user take the
// selection off a single-selection list; a list box keeps its row selected.
TEST_F(PathListBoxTest, CtrlNeverLeavesTheListWithoutASelection) {
    showFocused();
    fill({"/d/a", "/d/b", "/d/c"});
    list.setSelectedRow(1);
    // Both this click and Ctrl+Space act on the row already selected, where Qt's usual toggling
    // would clear the selection.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list.visualItemRect(list.item(1)).center());
    EXPECT_EQ(list.selectedRow(), 1) << "Ctrl+click on the selected row";
    QTest::keyClick(&list, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(list.selectedRow(), 1) << "Ctrl+Space";
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list.visualItemRect(list.item(2)).center());
    EXPECT_EQ(list.selectedRow(), 2) << "Ctrl+click on another row selects it";
}

TEST_F(PathListBoxTest, AmpersandIsDrawnAsItself) {
    // Text drawn with mnemonics takes an ampersand as a marker and leaves it out, which would make
    // this row blank. No row is selected, so the fill to compare with is the list's background.
    fill({"/d/&"});
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    const QImage image = shown();
    EXPECT_TRUE(rowHasInk(image, 0, list.background().rgb(), RowDelegate::kTextIndent));
}

TEST_F(PathListBoxTest, LongNameIsCutAtTheRightEdgeWithoutEllipsis) {
    const std::string name(60, 'W');
    fill({"/d/" + name + "a", "/d/" + name + "b"});
    list.resize(900, 120);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    const QImage wide = shown();
    list.resize(150, 120);
    const QImage narrow = shown();
    // What shows in the narrow list is the start of the full drawing.
    for (int y = 0; y < RowDelegate::kRowHeight; ++y)
        for (int x = RowDelegate::kTextIndent; x < narrow.width() - 1; ++x)
            ASSERT_EQ(narrow.pixel(x, y), wide.pixel(x, y)) << x << "," << y;
    // Makes sure that the comparison above covered drawn text up to the edge and not two blank
    // stretches.
    EXPECT_TRUE(rowHasInk(narrow, 0, list.background().rgb(), narrow.width() - 8)) << "text reaches the edge";
}

TEST_F(PathListBoxTest, GlyphFollowsTheRowsFlag) {
    fill({"/d/a/"}, 1);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    EXPECT_EQ(shown().pixel(8, 8), qRgb(0, 0, 0)) << "the plus sign of a folder with subfolders";
    fill({"/d/a/"}, 0);
    // The same point, black at the centre of the plus sign, is the plain folder's silver face, so
    // the second fill must have changed the glyph.
    EXPECT_EQ(shown().pixel(8, 8), qRgb(192, 192, 192));
}

TEST_F(PathListBoxTest, OnlyAnEmptyFocusedListShowsADottedRectangle) {
    showFocused();
    fill({});
    list.setBackground(QColor(0, 255, 255));
    QImage image = shown();
    const QRgb aqua = qRgb(0, 255, 255);
    // Inverting aqua (0, 255, 255) channel by channel gives (255, 0, 0). The dots fall where x + y
    // is even: (1, 15) sums to 16 and is inverted, (0, 15) is not.
    const QRgb inverted = qRgb(255, 0, 0);
    EXPECT_EQ(image.pixel(0, 0), inverted);
    EXPECT_EQ(image.pixel(1, 0), aqua);
    EXPECT_EQ(image.pixel(2, 0), inverted);
    EXPECT_EQ(image.pixel(0, 15), aqua);
    EXPECT_EQ(image.pixel(1, 15), inverted);
    EXPECT_EQ(image.pixel(5, 8), aqua) << "inside the rectangle";
    EXPECT_EQ(image.pixel(5, 16), aqua) << "below it";

    fill({"/d/a"});
    list.setSelectedRow(0);
    image = shown();
    const QRgb highlight = list.palette().color(QPalette::Active, QPalette::Highlight).rgb();
    // The left, right and top edges must be plain highlight throughout; a dotted rectangle would
    // break the colour at alternate pixels.
    for (int y = 0; y < RowDelegate::kRowHeight; ++y) {
        EXPECT_EQ(image.pixel(0, y), highlight) << y;
        EXPECT_EQ(image.pixel(image.width() - 1, y), highlight) << y;
    }
    for (int x = 0; x < image.width(); ++x) EXPECT_EQ(image.pixel(x, 0), highlight) << x;
}

}  // namespace
}  // namespace sorvane
