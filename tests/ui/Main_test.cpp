/*
 * Drives the real main window with keys, clicks and drags and checks what a user would notice:
 * caption, lists, focus cues, preview pixels, viewer, message boxes and trash. One home folder is
 * fixed for the whole process during static initialisation. Each fixture then makes its own
 * Documents folder and names it in that home; the test fills it and only afterwards creates the
 * form, which opens there. Parameterised tests share the fixture and take named cases from tables.
 * A modal box holds up the key press that opens it, so its answer has to be registered before the
 * key is sent.
 */
#include "ui/Main.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <QApplication>
#include <QColor>
#include <QColorSpace>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "about/Info.h"
#include "display/PreviewPaintBox.h"
#include "display/Viewer.h"
#include "tests/display/CmykJpegFile.h"
#include "tests/display/DngFile.h"
#include "tests/display/SettledPane.h"
#include "tests/display/TestPictures.h"
#include "tests/display/ToolPictures.h"
#include "tests/support/MessageBoxAnswer.h"
#include "tests/support/Pixels.h"
#include "tests/support/TempTree.h"
#include "tests/support/TrashHome.h"
#include "tests/support/WaitingFifoWriter.h"
#include "ui/MenuShortcut.h"
#include "ui/PaneSplitter.h"

namespace sorvane {
namespace {

// The background of the list that has the focus; the cue tests compare both the list's colour and
// its painted pixels with it.
const QColor kAqua(0, 255, 255);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);

// One home with its own trash for the whole program, set before anything
// asks for the user's folders: GLib keeps what it found first. No desktop
// application is known there, so F1 starts nothing. Each test names its own
// Documents folder in the home's user-dirs.dirs.
const std::string& configHome() {
    // The lambda runs once, on the first call, so the order in which globals and tests call this
    // does not matter; later calls return the stored path.
    static const std::string folder = [] {
        test::TrashHome::instance();
        return test::PrivateHome::forProcess().configHome();
    }();
    return folder;
}
// The comma expression forces the call to configHome() while the globals are initialised, ahead of
// the tests. The fixture's constructor reads the variable, which ties it to the tests that depend
// on it.
const bool homeIsSet = (configHome(), true);

// Overwrites the whole file, so the folder named by an earlier test does not linger. Call it
// before the form is created.
void nameDocumentsFolder(const std::string& documents) {
    std::filesystem::create_directories(configHome());
    std::ofstream(configHome() + "/user-dirs.dirs", std::ios::trunc)
        << "XDG_DOCUMENTS_DIR=\"" << documents << "\"\n";
}

// Counts the presses of one key that reach a widget (QTest presses the
// modifier keys first).
class KeySpy : public QObject {
public:
    // The filter sits on the widget itself, behind Qt's shortcut handling: a key that a shortcut
    // consumes never arrives here as a KeyPress.
    KeySpy(QWidget* widget, Qt::Key key) : key_(key) { widget->installEventFilter(this); }
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The ShortcutOverride event that precedes a key press has a type of its own and is not
        // counted.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == key_) ++presses;
        // False passes the event on, so the list behaves as it would without the spy.
        return false;
    }

private:
    Qt::Key key_;
};

// The real window on a real Documents folder:
//   A/ x.png (red, 2000 x 100), y.png     B/ (no file)     C/ c.png, D/ (d.png)
class MainWindowTest : public testing::Test {
protected:
    // A constructor cannot use ASSERT, which returns a value-less result, hence EXPECT. Documents
    // is still empty here; the tests add their pictures before they call start().
    MainWindowTest() {
        EXPECT_TRUE(homeIsSet);
        documents = tree.makeFolder("Documents");
        nameDocumentsFolder(documents);
    }

    // Red and blue tell x.png from y.png by a single pixel. B has no file and C alone has a
    // subfolder, so one tree serves the cases of a folder without pictures, of entering a folder
    // and of a refused deletion. Call it before start(), as the lists are filled from the disk.
    void makeStandardTree() {
        tree.writeFile("Documents/A/x.png", test::encodeImage(test::solidImage(2000, 100, Qt::red), "png"));
        tree.writeFile("Documents/A/y.png", test::encodeImage(test::solidImage(20, 20, Qt::blue), "png"));
        tree.makeFolder("Documents/B");
        tree.writeFile("Documents/C/c.png", test::encodeImage(test::solidImage(20, 20, Qt::green), "png"));
        tree.writeFile("Documents/C/D/d.png", test::encodeImage(test::solidImage(20, 20, Qt::green), "png"));
    }

    // Makes the form without showing it. Tests that need the state before the first activation
    // stop here; most others go through startShown().
    void start() {
        form = std::make_unique<TForm1>();
        form->CreateViewer();
    }

    // A failed ASSERT in this helper, as in startShown() and press(), returns from the helper
    // alone: the test is marked as failed but its body goes on.
    void activate(QWidget* window) {
        window->activateWindow();
        ASSERT_TRUE(becomesActive(window));
    }

    // Qt counts the main window active while its viewer is; this asks for
    // the window itself.
    static bool becomesActive(QWidget* window) {
        return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
    }

    // Waits twice, first for the active window and then for a focused widget, because press()
    // sends its keys to that widget and the focus may arrive after the activation.
    void startShown() {
        start();
        form->showMaximized();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != nullptr; }));
    }

    // A key pressed where the program's focus is, as the window system
    // delivers it.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Looks up the target at each press, so a key follows the focus that an earlier key has
        // moved. When no widget has the focus, the active window gets the key.
        QWidget* target = QApplication::focusWidget();
        if (target == nullptr) target = QApplication::activeWindow();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key, modifiers);
    }

    // Encodes the title as a file name, so that it can be compared byte for byte with paths built
    // from `documents`.
    std::string caption() const { return QFile::encodeName(form->windowTitle()).toStdString(); }

    // Keeps the order of the rows, so comparing the result checks the sorting as well as the
    // contents.
    static std::vector<std::string> paths(const PathListBox& list) {
        std::vector<std::string> result;
        for (int row = 0; row < list.rowCount(); ++row) result.push_back(list.rowPath(row));
        return result;
    }

    QImage preview() const { return test::settledPane(*form->PaintBox); }

    // The order must not vary between calls: ShortcutKeyTest makes its spies from one call and
    // looks up the items with another, matching them by index.
    std::vector<QAction*> actions() const {
        return {form->MenuEnterFolder, form->MenuLeaveFolder, form->MenuRight,
                form->MenuTrashFolder, form->MenuFullView,    form->MenuExecute,
                form->MenuLeft,        form->MenuTrashFile,   form->MenuVersion};
    }

    // Members are destroyed in reverse order, so the form goes first, while the folders it shows
    // still exist.
    test::TempTree tree;
    std::string documents;
    std::unique_ptr<TForm1> form;
};

TEST_F(MainWindowTest, StartsInDocumentsWithTheFirstFolderAndItsFirstFile) {
    makeStandardTree();
    startShown();
    EXPECT_TRUE(form->isMaximized());
    // The caption names the selected folder A rather than Documents, which is the folder whose
    // subfolders are listed.
    EXPECT_EQ(caption(), documents + "/A/");
    EXPECT_EQ(paths(*form->ListFolder),
              (std::vector<std::string>{documents + "/A/", documents + "/B/", documents + "/C/"}));
    EXPECT_EQ(form->ListFolder->selectedRow(), 0);
    EXPECT_EQ(paths(*form->ListFile),
              (std::vector<std::string>{documents + "/A/x.png", documents + "/A/y.png"}));
    EXPECT_EQ(form->ListFile->selectedRow(), 0);
    EXPECT_EQ(form->browser().CurrentPicture(), documents + "/A/x.png");
    EXPECT_EQ(QApplication::focusWidget(), form->ListFolder) << "the folder list takes the focus";
}

TEST_F(MainWindowTest, StartWithoutSubfoldersLeavesCaptionForm1AndPreviewWhite) {
    // A picture directly in Documents is not listed, because the file list shows the files of the
    // selected folder and here there is no folder to select.
    tree.writeFile("Documents/loose.png", test::encodeImage(test::solidImage(50, 50, Qt::red), "png"));
    startShown();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Form1"));
    EXPECT_EQ(form->ListFolder->rowCount(), 0);
    EXPECT_EQ(form->ListFile->rowCount(), 0);
    EXPECT_EQ(preview().pixel(0, 0), kWhite);
}

TEST_F(MainWindowTest, WindowLayout) {
    makeStandardTree();
    start();
    // Read before the window is shown, so this is the geometry the form gives itself and not one
    // that maximising has touched.
    EXPECT_EQ(form->normalGeometry(), QRect(192, 107, 696, 480)) << "restored size and place";
    form->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_EQ(form->ListFolder->width(), 153);
    EXPECT_EQ(form->ListFile->width(), 153);
    EXPECT_EQ(form->Splitter2->width(), 5);
    EXPECT_EQ(form->Splitter1->width(), 5);
    EXPECT_EQ(form->Status->height(), 19);
    EXPECT_TRUE(form->Status->currentMessage().isEmpty());
    // The 10 is the two splitters at 5 pixels each, beside two lists of 153.
    EXPECT_EQ(form->Panel1->width(), form->Panes->width() - 153 - 153 - 10) << "the preview takes the rest";
    EXPECT_EQ(form->PaintBox->size(), form->Panel1->size());

    form->showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->isMaximized(); }));
    form->resize(900, 500);
    // A resize may take effect later, once the window system has answered, so the widths are read
    // after the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->width() == 900; }));
    EXPECT_EQ(form->ListFolder->width(), 153) << "the lists keep their widths";
    EXPECT_EQ(form->ListFile->width(), 153);
}

TEST_F(MainWindowTest, FontsOfTheWindowAndTheMenuBar) {
    start();
    const QFont font = form->ListFolder->font();
    EXPECT_EQ(font.pixelSize(), 12);
    // family() gives the name the font was asked for by, which need not be the font that ends up
    // on the screen. One name out of the list is enough.
    EXPECT_TRUE(QStringList({"ＭＳ ゴシック", "MS Gothic", "IPAGothic", "Noto Sans Mono CJK JP"})
                    .contains(font.family()))
        << font.family().toStdString();
    EXPECT_EQ(form->ListFile->font(), font);
    EXPECT_EQ(form->MainMenu->font(), QApplication::font(form->MainMenu))
        << "the menu bar keeps the menu font";
}

TEST_F(MainWindowTest, SplitterCollapsesAListLeftAt30PixelsAndKeepsThePreview) {
    makeStandardTree();
    startShown();
    // Adds up the three panes without the splitters. The sum stays the same while widths move
    // between the panes, which lets the last line work out the file list's width.
    const int total =
        form->Panes->widths().folderList + form->Panes->widths().fileList + form->Panes->widths().preview;
    form->Panes->dragTo(SplitList::Folder, 30);
    EXPECT_EQ(form->ListFolder->width(), 0);
    form->Panes->dragTo(SplitList::Folder, 100);
    EXPECT_EQ(form->ListFolder->width(), 100);
    // Asks for far more than there is, so the preview's minimum of 30 decides. With a total of
    // 1000 the file list would get 1000 - 100 - 30 = 870.
    form->Panes->dragTo(SplitList::File, 10000);
    EXPECT_EQ(form->Panel1->width(), 30);
    EXPECT_EQ(form->ListFolder->width(), 100);
    EXPECT_EQ(form->ListFile->width(), total - 100 - 30);
}

TEST_F(MainWindowTest, DraggingASplitterResizesTheListLeftOfIt) {
    makeStandardTree();
    startShown();
    // Drags the handle by `dx`; the new width applies on release.
    auto drag = [](QSplitterHandle* handle, int dx) {
        // Positions are relative to the handle and start at its middle. They stay valid through
        // the drag because the handle does not move until the release.
        const QPoint from(handle->width() / 2, handle->height() / 2);
        QTest::mousePress(handle, Qt::LeftButton, {}, from);
        QTest::mouseMove(handle, from + QPoint(dx / 2, 0));
        QTest::mouseMove(handle, from + QPoint(dx, 0));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, from + QPoint(dx, 0));
    };
    // 153 + 47 = 200 for the folder list.
    drag(form->Splitter2, 47);
    EXPECT_EQ(form->ListFolder->width(), 200);
    EXPECT_EQ(form->ListFile->width(), 153) << "the other list keeps its width";
    // 153 - 123 = 30, which is the width at which a list collapses to 0.
    drag(form->Splitter1, -123);
    EXPECT_EQ(form->ListFile->width(), 0) << "30 pixels wide collapses";
    EXPECT_EQ(form->ListFolder->width(), 200);
}

// `item` is a pointer to a member, because the table is built when no form exists yet; the test
// applies it to its own form. `keys` is compared as a list, so the order counts too.
struct MenuCase {
    const char* name;
    QAction* TForm1::*item;
    const char* caption;
    const char* keyName;
    QList<QKeySequence> keys;
};

// Gives GoogleTest a readable name for the case; the other case types below do the same.
void PrintTo(const MenuCase& c, std::ostream* out) { *out << c.name; }

class MainMenuTest : public MainWindowTest, public testing::WithParamInterface<MenuCase> {};

TEST_P(MainMenuTest, ItemHasItsCaptionAndShortcut) {
    const MenuCase& c = GetParam();
    startShown();
    // Read after startShown(), so the item is in the state it has while the folder list holds the
    // focus.
    QAction* item = form.get()->*c.item;
    EXPECT_EQ(captionOf(*item), QString::fromUtf8(c.caption));
    EXPECT_EQ(shownKeyNameOf(*item), QString::fromLatin1(c.keyName));
    EXPECT_EQ(item->shortcuts(), c.keys);
    if (!c.keys.isEmpty()) {
        // The viewer tests build on this: with a narrower context the keys would stop working once
        // the viewer is the active window.
        EXPECT_EQ(item->shortcutContext(), Qt::ApplicationShortcut) << "acts in every window";
    }
}

// Delete belongs to one item at a time. With the folder list focused at the start, the folder item
// holds it and the file item shows no key, which is why the latter expects an empty list.
INSTANTIATE_TEST_SUITE_P(
    Items, MainMenuTest,
    testing::Values(
        MenuCase{"EnterFolder",
                 &TForm1::MenuEnterFolder,
                 "フォルダに入る",
                 "Enter",
                 {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}},
        MenuCase{"LeaveFolder",
                 &TForm1::MenuLeaveFolder,
                 "フォルダを出る",
                 "BkSp",
                 {QKeySequence(Qt::Key_Backspace)}},
        MenuCase{"Right", &TForm1::MenuRight, "ファイル一覧へ", "Right", {QKeySequence(Qt::Key_Right)}},
        MenuCase{"TrashFolderWhileFocused",
                 &TForm1::MenuTrashFolder,
                 "フォルダ削除",
                 "Del",
                 {QKeySequence(Qt::Key_Delete)}},
        MenuCase{"FullView", &TForm1::MenuFullView, "原寸表示", "Space", {QKeySequence(Qt::Key_Space)}},
        MenuCase{"Execute",
                 &TForm1::MenuExecute,
                 "関連付けられたビューアで開く",
                 "F1",
                 {QKeySequence(Qt::Key_F1)}},
        MenuCase{"Left", &TForm1::MenuLeft, "フォルダ一覧へ", "Left", {QKeySequence(Qt::Key_Left)}},
        MenuCase{"TrashFileUnfocused", &TForm1::MenuTrashFile, "ファイル削除", "", {}},
        MenuCase{"Version", &TForm1::MenuVersion, "バージョン", "", {}}),
    [](const testing::TestParamInfo<MenuCase>& param) { return std::string(param.param.name); });

TEST_F(MainWindowTest, MenusHaveTheirCaptionsInOrder) {
    start();
    QStringList titles;
    for (QAction* menu : form->MainMenu->actions()) titles << menu->text();
    EXPECT_EQ(titles, QStringList({"フォルダ", "ファイル", "ヘルプ"}));
    // Compares the action pointers themselves, so an added item, a separator or a changed order
    // fails here, not just a wrong caption.
    EXPECT_EQ(form->MenuFolder->actions(), QList<QAction*>({form->MenuEnterFolder, form->MenuLeaveFolder,
                                                            form->MenuRight, form->MenuTrashFolder}));
    EXPECT_EQ(form->File1->actions(),
              QList<QAction*>({form->MenuFullView, form->MenuExecute, form->MenuLeft, form->MenuTrashFile}));
    EXPECT_EQ(form->MenuHelp->actions(), QList<QAction*>({form->MenuVersion}));
}

// The focus cues as the user sees them: list backgrounds, and whether each
// trash item is enabled and holds Delete.
struct Cues {
    // The values are in the order in which cuesOf() fills them and the constants below list them;
    // changing the order here means changing it there too.
    bool folderAqua;
    bool fileAqua;
    bool trashFolderEnabled;
    bool trashFolderDelete;
    bool trashFileEnabled;
    bool trashFileDelete;

    // Compares all the fields at once, so a test can state a whole state as one constant; PrintTo
    // then spells out both sides when they differ.
    friend bool operator==(const Cues&, const Cues&) = default;
    friend void PrintTo(const Cues& c, std::ostream* out) {
        *out << "{folder " << (c.folderAqua ? "aqua" : "window") << ", file "
             << (c.fileAqua ? "aqua" : "window") << ", MenuTrashFolder "
             << (c.trashFolderEnabled ? "enabled" : "disabled") << (c.trashFolderDelete ? " Del" : "")
             << ", MenuTrashFile " << (c.trashFileEnabled ? "enabled" : "disabled")
             << (c.trashFileDelete ? " Del" : "") << "}";
    }
};

// Before the first activation neither list is aqua and neither item holds Delete, although the
// folder item is already enabled.
const Cues kNotActivated{false, false, true, false, false, false};
// In the two focused states aqua, the enabled trash item and Delete move together from one list to
// the other.
const Cues kFolderFocused{true, false, true, true, false, false};
const Cues kFileFocused{false, true, false, false, true, true};

// Reads the cues from the live form at the moment of the call, so call it once the focus has
// settled.
Cues cuesOf(const TForm1& form) {
    auto holdsDelete = [](const QAction* item) {
        // The key is looked up in the action and in the name shown beside the caption. A mismatch
        // is reported from inside the lambda without ending the test.
        const bool has = item->shortcut() == QKeySequence(Qt::Key_Delete);
        EXPECT_EQ(has, shownKeyNameOf(*item) == QStringLiteral("Del"))
            << "the key name shows with the shortcut";
        return has;
    };
    return {form.ListFolder->background() == kAqua, form.ListFile->background() == kAqua,
            form.MenuTrashFolder->isEnabled(),      holdsDelete(form.MenuTrashFolder),
            form.MenuTrashFile->isEnabled(),        holdsDelete(form.MenuTrashFile)};
}

TEST_F(MainWindowTest, CuesBeforeTheFirstActivation) {
    makeStandardTree();
    // start() alone is essential: showing the window would activate it and give the folder list
    // its cues.
    start();
    EXPECT_EQ(cuesOf(*form), kNotActivated);
    const QColor window = QApplication::palette().color(QPalette::Active, QPalette::Base);
    EXPECT_EQ(form->ListFolder->background(), window);
}

// `keys` are pressed in turn from the starting state, and `cues` and `fileFocused` describe where
// that ends. An empty list checks the starting state itself.
struct CueCase {
    const char* name;
    std::vector<QKeyCombination> keys;
    Cues cues;
    bool fileFocused;
};

void PrintTo(const CueCase& c, std::ostream* out) { *out << c.name; }

class CueStatesTest : public MainWindowTest, public testing::WithParamInterface<CueCase> {};

TEST_P(CueStatesTest, FocusedListIsAquaAndHoldsDelete) {
    const CueCase& c = GetParam();
    makeStandardTree();
    startShown();
    // Both rows are noted before the keys, so the test can show that moving the focus leaves the
    // selections alone.
    const int folderRow = form->ListFolder->selectedRow();
    const int fileRow = form->ListFile->selectedRow();
    for (QKeyCombination key : c.keys) press(key.key(), key.keyboardModifiers());
    EXPECT_EQ(cuesOf(*form), c.cues);
    EXPECT_EQ(QApplication::focusWidget(),
              c.fileFocused ? static_cast<QWidget*>(form->ListFile) : form->ListFolder);
    EXPECT_EQ(form->ListFolder->selectedRow(), folderRow) << "focus moves change no selection";
    EXPECT_EQ(form->ListFile->selectedRow(), fileRow);
    // The aqua is what the list shows, not only its palette.
    PathListBox* focused = c.fileFocused ? form->ListFile : form->ListFolder;
    // Takes a pixel near the bottom right corner, well below the few rows of the maximised window,
    // where nothing but background is painted.
    const QImage shown = focused->viewport()->grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(shown.width() - 2, shown.height() - 2)), kAqua);
}

// Tab and Shift+Tab go round the two lists, so two Tabs end where they began. Right and Left name
// a list instead: a second Right stays in the file list, and Left at the start stays in the folder
// list.
INSTANTIATE_TEST_SUITE_P(
    Keys, CueStatesTest,
    testing::Values(
        CueCase{"AfterStart", {}, kFolderFocused, false},
        CueCase{"Tab", {QKeyCombination(Qt::Key_Tab)}, kFileFocused, true},
        CueCase{
            "TabTab", {QKeyCombination(Qt::Key_Tab), QKeyCombination(Qt::Key_Tab)}, kFolderFocused, false},
        CueCase{"ShiftTab", {QKeyCombination(Qt::ShiftModifier, Qt::Key_Backtab)}, kFileFocused, true},
        CueCase{"Right", {QKeyCombination(Qt::Key_Right)}, kFileFocused, true},
        CueCase{"RightRight",
                {QKeyCombination(Qt::Key_Right), QKeyCombination(Qt::Key_Right)},
                kFileFocused,
                true},
        CueCase{"RightLeft",
                {QKeyCombination(Qt::Key_Right), QKeyCombination(Qt::Key_Left)},
                kFolderFocused,
                false},
        CueCase{"LeftAtStart", {QKeyCombination(Qt::Key_Left)}, kFolderFocused, false}),
    [](const testing::TestParamInfo<CueCase>& param) { return std::string(param.param.name); });

TEST_F(MainWindowTest, ClickOnTheOtherListMovesTheFocusAndTheCues) {
    makeStandardTree();
    startShown();
    // Aims at the middle of row 1, so the click both moves the focus and selects y.png.
    QTest::mouseClick(form->ListFile->viewport(), Qt::LeftButton, {},
                      form->ListFile->visualItemRect(form->ListFile->item(1)).center());
    EXPECT_EQ(cuesOf(*form), kFileFocused);
    EXPECT_EQ(form->browser().CurrentPicture(), documents + "/A/y.png");

    // The point lies below the three folder rows. Such a click must take the focus but leave row 0
    // selected.
    QTest::mouseClick(form->ListFolder->viewport(), Qt::LeftButton, {}, QPoint(20, 200));
    EXPECT_EQ(cuesOf(*form), kFolderFocused) << "a click below the rows focuses too";
    EXPECT_EQ(form->ListFolder->selectedRow(), 0);
    EXPECT_EQ(caption(), documents + "/A/");
}

TEST_F(MainWindowTest, ViewerLeavesTheCuesAndLeftOrRightActivateTheMainWindow) {
    makeStandardTree();
    startShown();
    // Moves the focus to the file list first, so that the Left key further down has a change of
    // focus to show.
    press(Qt::Key_Tab);
    press(Qt::Key_Space);
    ASSERT_TRUE(becomesActive(form->Form2));
    EXPECT_EQ(form->Form2->ViewerPicture(), documents + "/A/x.png");
    EXPECT_EQ(cuesOf(*form), kFileFocused) << "deactivation changes no cue";

    press(Qt::Key_Left);
    ASSERT_TRUE(becomesActive(form.get())) << "Left activates the main window";
    // Waited for separately, since the focus can reach the list later than the window becomes
    // active.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == form->ListFolder; }));
    EXPECT_EQ(cuesOf(*form), kFolderFocused);

    // The viewer has to be active again before the second key; otherwise Right would be pressed in
    // the main window and prove nothing about the viewer.
    activate(form->Form2);
    press(Qt::Key_Right);
    ASSERT_TRUE(becomesActive(form.get())) << "Right too";
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == form->ListFile; }));
    EXPECT_EQ(cuesOf(*form), kFileFocused);
    EXPECT_TRUE(form->Form2->isVisible());
}

TEST_F(MainWindowTest, SpaceInTheViewerShowsTheCurrentPictureAgain) {
    makeStandardTree();
    startShown();
    press(Qt::Key_Space);
    ASSERT_TRUE(becomesActive(form->Form2));
    activate(form.get());
    // Right moves the focus to the file list and Down then selects y.png, while the viewer still
    // shows x.png from the earlier Space.
    press(Qt::Key_Right);
    press(Qt::Key_Down);
    activate(form->Form2);
    EXPECT_EQ(form->Form2->ViewerPicture(), documents + "/A/x.png")
        << "the viewer does not follow the selection";
    // The shortcut acts from within the viewer and takes the picture that is current in the main
    // window at that moment.
    press(Qt::Key_Space);
    EXPECT_EQ(form->Form2->ViewerPicture(), documents + "/A/y.png");
    EXPECT_EQ(QApplication::activeWindow(), form->Form2) << "the viewer stays active";
}

// A key pressed in the viewer and the main window's item that it must trigger.
struct ViewerKeyCase {
    const char* name;
    Qt::Key key;
    QAction* TForm1::*item;
};

void PrintTo(const ViewerKeyCase& c, std::ostream* out) { *out << c.name; }

class ViewerKeyTest : public MainWindowTest, public testing::WithParamInterface<ViewerKeyCase> {};

TEST_P(ViewerKeyTest, MenuKeysActWhileTheViewerIsActive) {
    const ViewerKeyCase& c = GetParam();
    makeStandardTree();
    startShown();
    press(Qt::Key_Space);
    ASSERT_TRUE(becomesActive(form->Form2));
    // Delete would ask; the command's own tests answer it.
    QAction* item = form.get()->*c.item;
    // The spy exists before the key is pressed, since the trigger happens inside the press.
    QSignalSpy triggered(item, &QAction::triggered);
    // Registered ahead of the key: press() does not return while the box is open, so an answer
    // given after it would come too late.
    if (c.key == Qt::Key_Delete) test::whenBoxOpens([](QMessageBox& box) { test::answer(box, Qt::Key_N); });
    press(c.key);
    // Exactly one, so the key must not act a second time through the main window.
    EXPECT_EQ(triggered.count(), 1);
}

// Delete stands for the folder item because the folder list had the focus when Space opened the
// viewer, and leaving the main window changes no cue.
INSTANTIATE_TEST_SUITE_P(
    Keys, ViewerKeyTest,
    testing::Values(ViewerKeyCase{"Enter", Qt::Key_Return, &TForm1::MenuEnterFolder},
                    ViewerKeyCase{"Backspace", Qt::Key_Backspace, &TForm1::MenuLeaveFolder},
                    ViewerKeyCase{"Space", Qt::Key_Space, &TForm1::MenuFullView},
                    ViewerKeyCase{"F1", Qt::Key_F1, &TForm1::MenuExecute},
                    ViewerKeyCase{"Delete", Qt::Key_Delete, &TForm1::MenuTrashFolder}),
    [](const testing::TestParamInfo<ViewerKeyCase>& param) { return std::string(param.param.name); });

TEST_F(MainWindowTest, ClosingTheMainWindowEndsTheProgramWhileTheViewerIsShown) {
    makeStandardTree();
    startShown();
    press(Qt::Key_Space);
    ASSERT_TRUE(becomesActive(form->Form2));
    // Queued so that it runs inside exec(); closing the window before the event loop runs would
    // not show whether closing ends the loop.
    QTimer::singleShot(0, form.get(), [this] { form->close(); });
    // A viewer that kept the program running would meet this first.
    QTimer::singleShot(10000, [] { QApplication::exit(1); });
    // Gives 0 when closing the window ends the loop and 1 when the ten-second timer had to do it.
    EXPECT_EQ(QApplication::exec(), 0);
}

TEST_F(MainWindowTest, DeleteInTheViewerMovesTheMainWindowsCurrentPicture) {
    makeStandardTree();
    startShown();
    // Puts the focus in the file list, which makes Delete mean the picture and not the folder.
    press(Qt::Key_Right);
    press(Qt::Key_Space);
    ASSERT_TRUE(becomesActive(form->Form2));
    const std::string shown = documents + "/A/x.png";
    test::whenBoxOpens([](QMessageBox& box) { test::answer(box, Qt::Key_Return); });
    press(Qt::Key_Delete);
    EXPECT_FALSE(test::pathExists(shown));
    // Shows that the picture went into the trash; its absence from the folder alone would also fit
    // a plain deletion.
    EXPECT_EQ(test::TrashHome::instance().itemsFrom(shown).size(), 1U);
    EXPECT_EQ(paths(*form->ListFile), std::vector<std::string>{documents + "/A/y.png"});
    // y.png has moved up from row 1 into the freed row 0.
    EXPECT_EQ(form->ListFile->selectedRow(), 0);
    EXPECT_EQ(form->browser().CurrentPicture(), documents + "/A/y.png");
}

TEST_F(MainWindowTest, DeleteThenEnterMovesOnePictureAfterAnother) {
    makeStandardTree();
    startShown();
    press(Qt::Key_Right);
    // Selects y.png in row 1, the last one, so that after the deletion there is no following row
    // to take its place.
    press(Qt::Key_Down);
    test::whenBoxOpens([](QMessageBox& box) { test::answer(box, Qt::Key_Return); });
    press(Qt::Key_Delete);
    EXPECT_EQ(paths(*form->ListFile), std::vector<std::string>{documents + "/A/x.png"});
    EXPECT_EQ(form->ListFile->selectedRow(), 0) << "after the last row, the one before it";
    // The red of x.png shows that the preview has followed the new selection.
    EXPECT_EQ(preview().pixel(0, 0), kRed);
    // The focus returns to the list after the box has closed, perhaps a little later, so it is
    // waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == form->ListFile; }));
    EXPECT_EQ(cuesOf(*form), kFileFocused) << "the box's coming and going changes no cue";
}

TEST_F(MainWindowTest, NoShortcutActsWhileAMessageBoxIsOpen) {
    makeStandardTree();
    startShown();
    press(Qt::Key_Right);
    QSignalSpy fullView(form->MenuFullView, &QAction::triggered);
    QSignalSpy leave(form->MenuLeaveFolder, &QAction::triggered);
    test::whenBoxOpens([&](QMessageBox& box) {
        // Sent straight to the list behind the box. These keys work across the whole application,
        // so it is the open box that has to hold them back.
        QTest::keyClick(form->ListFile, Qt::Key_Space);
        QTest::keyClick(form->ListFile, Qt::Key_Backspace);
        test::answer(box, Qt::Key_N);
    });
    press(Qt::Key_Delete);
    // Read after press() has returned and the box is gone, so a shortcut that was merely put off
    // until then and had acted by now would count as well.
    EXPECT_EQ(fullView.count(), 0);
    EXPECT_EQ(leave.count(), 0);
    EXPECT_TRUE(test::pathExists(documents + "/A/x.png")) << "answered No";
}

TEST_F(MainWindowTest, VersionOpensTheAboutWindowWhichHoldsBackTheShortcuts) {
    makeStandardTree();
    startShown();
    QSignalSpy fullView(form->MenuFullView, &QAction::triggered);
    bool opened = false;
    // `opened` proves that the handler ran. Without it the count of 0 at the end would also hold
    // if no about window had appeared and no key had been tried.
    test::whenModalOpens<TInfoForm>([&](TInfoForm& about) {
        opened = true;
        QTest::keyClick(form->ListFolder, Qt::Key_Space);
        about.reject();
    });
    // Returns when the about window has closed, so the checks below see the finished state.
    form->MenuVersion->trigger();
    EXPECT_TRUE(opened);
    EXPECT_EQ(fullView.count(), 0) << "no shortcut acts while the about window is open";
}

TEST_F(MainWindowTest, ListsTakeNoInputMethod) {
    makeStandardTree();
    startShown();
    for (PathListBox* list : {form->ListFolder, form->ListFile}) {
        // Gives the list the focus first, so the attribute is checked in the state in which the
        // list takes typed characters.
        list->setFocus();
        EXPECT_FALSE(list->testAttribute(Qt::WA_InputMethodEnabled));
        // The viewport is a widget of its own with its own attributes, so it is checked as well as
        // the list.
        EXPECT_FALSE(list->viewport()->testAttribute(Qt::WA_InputMethodEnabled));
    }
}

TEST_F(MainWindowTest, FolderWithSubfolderIsRefused) {
    makeStandardTree();
    startShown();
    // Two Downs go from A over B to C, the one folder in the tree with a subfolder.
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    QString shownText;
    // Copies the text while the box exists; Return then dismisses it. The checks follow after
    // press(), when the box is gone.
    test::whenBoxOpens([&](QMessageBox& box) {
        shownText = box.text();
        test::answer(box, Qt::Key_Return);
    });
    press(Qt::Key_Delete);
    EXPECT_EQ(shownText, QStringLiteral("サブフォルダがあるフォルダは事故が怖いので消しません。"));
    EXPECT_TRUE(test::pathExists(documents + "/C/D"));
    // C is still listed, so the refusal left the list as well as the disk unchanged.
    EXPECT_EQ(form->ListFolder->rowCount(), 3);
}

// While the real confirmation is open, another program puts a folder with
// subfolders where the picture was. Yes then moves nothing, and the next box
// says why; the lists stay as they were.
TEST_F(MainWindowTest, PictureReplacedWhileAskedStaysWithAMessage) {
    makeStandardTree();
    startShown();
    press(Qt::Key_Right);
    const std::string picture = documents + "/A/x.png";
    // A copy from before the deletion, to show later that the list was not read anew.
    const std::vector<std::string> rows = paths(*form->ListFile);
    QString secondText;
    test::whenBoxOpens([&](QMessageBox& box) {
        // The folder is built under another name and put in place last. The picture must be
        // removed first, because a directory cannot be renamed over an existing file.
        std::filesystem::create_directories(picture + ".new/sub/inner");
        std::filesystem::remove(picture);
        std::filesystem::rename(picture + ".new", picture);
        // Registered before the first box gets its Yes, since the second box follows from that
        // answer and blocks in the same way.
        test::whenBoxOpens([&](QMessageBox& second) {
            secondText = second.text();
            test::answer(second, Qt::Key_Return);
        });
        test::answer(box, Qt::Key_Return);
    });
    press(Qt::Key_Delete);
    EXPECT_EQ(secondText,
              QStringLiteral("\"x.png\"は確認している間に変更されたので、ゴミ箱に移しませんでした。"));
    // The inner folder is still there, so the replacement was neither moved nor emptied.
    EXPECT_TRUE(std::filesystem::is_directory(picture + "/sub/inner"));
    EXPECT_TRUE(test::TrashHome::instance().itemsFrom(picture).empty());
    EXPECT_EQ(paths(*form->ListFile), rows);
    EXPECT_EQ(form->ListFile->selectedRow(), 0);
    EXPECT_EQ(form->browser().CurrentPicture(), picture);
}

// What to press from the starting state and what must then be shown. Paths are relative to the
// temporary root, as its place is not known when the table is built.
struct NavigationCase {
    const char* name;
    std::vector<QKeyCombination> keys;
    const char* caption;         // under the temporary root
    const char* firstFolderRow;  // "" for none
    const char* currentPicture;
};

void PrintTo(const NavigationCase& c, std::ostream* out) { *out << c.name; }

class NavigationTest : public MainWindowTest, public testing::WithParamInterface<NavigationCase> {};

TEST_P(NavigationTest, CaptionAndListsFollowTheKeys) {
    const NavigationCase& c = GetParam();
    makeStandardTree();
    startShown();
    // Sends the keys in turn; each goes to the widget that has the focus by then, so a Right in
    // the list redirects the keys after it.
    for (QKeyCombination key : c.keys) press(key.key(), key.keyboardModifiers());
    EXPECT_EQ(caption(), tree.path(c.caption));
    EXPECT_EQ(form->ListFolder->rowPath(0),
              std::string(c.firstFolderRow).empty() ? "" : tree.path(c.firstFolderRow));
    EXPECT_EQ(form->browser().CurrentPicture(), tree.path(c.currentPicture));
}

const QKeyCombination kDown(Qt::Key_Down);
const QKeyCombination kEnter(Qt::Key_Return);
const QKeyCombination kBackspace(Qt::Key_Backspace);

// The current picture changes only when a folder with files is reached. Down to B changes the
// caption but leaves A/x.png, and Backspace from Documents lists its parent, where Documents
// itself is the first row and has no picture of its own. Leaving C/D lands on A in row 0 and not
// on C, where the user came from. A modifier turns Enter or Backspace into a key that is no
// shortcut.
INSTANTIATE_TEST_SUITE_P(
    Keys, NavigationTest,
    testing::Values(
        NavigationCase{"Start", {}, "Documents/A/", "Documents/A/", "Documents/A/x.png"},
        NavigationCase{
            "DownToFolderWithoutFiles", {kDown}, "Documents/B/", "Documents/A/", "Documents/A/x.png"},
        NavigationCase{"DownDown", {kDown, kDown}, "Documents/C/", "Documents/A/", "Documents/C/c.png"},
        NavigationCase{
            "EnterWithoutSubfolder", {kEnter}, "Documents/A/", "Documents/A/", "Documents/A/x.png"},
        NavigationCase{"KeypadEnterWithoutSubfolder",
                       {QKeyCombination(Qt::KeypadModifier, Qt::Key_Enter)},
                       "Documents/A/",
                       "Documents/A/",
                       "Documents/A/x.png"},
        NavigationCase{"EnterFolderWithSubfolder",
                       {kDown, kDown, kEnter},
                       "Documents/C/D/",
                       "Documents/C/D/",
                       "Documents/C/D/d.png"},
        NavigationCase{"LeaveOpensParentAtRow0",
                       {kDown, kDown, kEnter, kBackspace},
                       "Documents/A/",
                       "Documents/A/",
                       "Documents/A/x.png"},
        NavigationCase{"LeaveDocuments", {kBackspace}, "Documents/", "Documents/", "Documents/A/x.png"},
        NavigationCase{"FileListDown",
                       {QKeyCombination(Qt::Key_Right), kDown},
                       "Documents/A/",
                       "Documents/A/",
                       "Documents/A/y.png"},
        NavigationCase{"EnterActsFromTheFileListToo",
                       {kDown, kDown, QKeyCombination(Qt::Key_Right), kEnter},
                       "Documents/C/D/",
                       "Documents/C/D/",
                       "Documents/C/D/d.png"},
        NavigationCase{"ShiftEnterIsNoShortcut",
                       {kDown, kDown, QKeyCombination(Qt::ShiftModifier, Qt::Key_Return)},
                       "Documents/C/",
                       "Documents/A/",
                       "Documents/C/c.png"},
        NavigationCase{"CtrlBackspaceIsNoShortcut",
                       {QKeyCombination(Qt::ControlModifier, Qt::Key_Backspace)},
                       "Documents/A/",
                       "Documents/A/",
                       "Documents/A/x.png"}),
    [](const testing::TestParamInfo<NavigationCase>& param) { return std::string(param.param.name); });

// `fromFileList` picks the list that has the focus, which decides what Delete means.
struct ShortcutKeyCase {
    const char* name;
    QKeyCombination key;
    bool fromFileList;
    QAction* TForm1::*item;  // nullptr: no shortcut, the list gets the key
};

void PrintTo(const ShortcutKeyCase& c, std::ostream* out) { *out << c.name; }

class ShortcutKeyTest : public MainWindowTest, public testing::WithParamInterface<ShortcutKeyCase> {};

TEST_P(ShortcutKeyTest, MenuKeysNeverReachTheList) {
    const ShortcutKeyCase& c = GetParam();
    makeStandardTree();
    startShown();
    if (c.fromFileList) press(Qt::Key_Tab);
    PathListBox* list = c.fromFileList ? form->ListFile : form->ListFolder;
    ASSERT_EQ(QApplication::focusWidget(), list);
    // Watches for the case's own key, so the Shift or Control press that QTest sends first is not
    // counted.
    KeySpy spy(list, c.key.key());
    // Held through pointers because a QSignalSpy cannot be copied or moved into the vector.
    std::vector<std::unique_ptr<QSignalSpy>> triggered;
    for (QAction* action : actions())
        triggered.push_back(std::make_unique<QSignalSpy>(action, &QAction::triggered));
    // Delete asks first; No leaves everything as it was.
    if (c.key.key() == Qt::Key_Delete && c.item != nullptr)
        test::whenBoxOpens([](QMessageBox& box) { test::answer(box, Qt::Key_N); });

    press(c.key.key(), c.key.keyboardModifiers());

    // A shortcut key is used up before the list sees it; a key without a shortcut must arrive
    // exactly once.
    EXPECT_EQ(spy.presses, c.item == nullptr ? 1 : 0);
    const std::vector<QAction*> items = actions();
    // Looks at the other items too, so a key that triggers a second item is caught. For Delete in
    // the file list MenuTrashFile must count 1 and MenuTrashFolder 0.
    for (std::size_t i = 0; i < items.size(); ++i) {
        const bool expected = c.item != nullptr && items[i] == form.get()->*c.item;
        EXPECT_EQ(triggered[i]->count(), expected ? 1 : 0) << captionOf(*items[i]).toStdString();
    }
}

// The last four cases are the counterpart: with Shift or Control the same keys match no shortcut,
// and Down never was one, so the list receives them.
INSTANTIATE_TEST_SUITE_P(
    Keys, ShortcutKeyTest,
    testing::Values(
        ShortcutKeyCase{"Enter", QKeyCombination(Qt::Key_Return), false, &TForm1::MenuEnterFolder},
        ShortcutKeyCase{"Backspace", QKeyCombination(Qt::Key_Backspace), true, &TForm1::MenuLeaveFolder},
        ShortcutKeyCase{"Right", QKeyCombination(Qt::Key_Right), false, &TForm1::MenuRight},
        ShortcutKeyCase{"Left", QKeyCombination(Qt::Key_Left), true, &TForm1::MenuLeft},
        ShortcutKeyCase{"Space", QKeyCombination(Qt::Key_Space), false, &TForm1::MenuFullView},
        ShortcutKeyCase{"F1", QKeyCombination(Qt::Key_F1), true, &TForm1::MenuExecute},
        ShortcutKeyCase{"DeleteInFolderList", QKeyCombination(Qt::Key_Delete), false,
                        &TForm1::MenuTrashFolder},
        ShortcutKeyCase{"DeleteInFileList", QKeyCombination(Qt::Key_Delete), true, &TForm1::MenuTrashFile},
        ShortcutKeyCase{"ShiftEnter", QKeyCombination(Qt::ShiftModifier, Qt::Key_Return), false, nullptr},
        ShortcutKeyCase{"CtrlLeft", QKeyCombination(Qt::ControlModifier, Qt::Key_Left), true, nullptr},
        ShortcutKeyCase{"ShiftDelete", QKeyCombination(Qt::ShiftModifier, Qt::Key_Delete), false, nullptr},
        ShortcutKeyCase{"Down", QKeyCombination(Qt::Key_Down), false, nullptr}),
    [](const testing::TestParamInfo<ShortcutKeyCase>& param) { return std::string(param.param.name); });

// A key pressed while a drop-down menu is open goes to the menu and no
// shortcut acts behind it; once it is closed the key is a shortcut again.
// The key comes as the window system delivers it: to the window that has
// the focus, which the open menu is not.
struct OpenMenuKeyCase {
    // The open menu need not be the one that contains `item`; the two are chosen separately.
    const char* name;
    Qt::Key key;
    bool fromFileList;
    QMenu* TForm1::*menu;
    QAction* TForm1::*item;  // the key's shortcut
};

void PrintTo(const OpenMenuKeyCase& c, std::ostream* out) { *out << c.name; }

class OpenMenuKeyTest : public MainWindowTest, public testing::WithParamInterface<OpenMenuKeyCase> {};

TEST_P(OpenMenuKeyTest, OpenMenuTakesTheKeyAndNoShortcutActsBehindIt) {
    const OpenMenuKeyCase& c = GetParam();
    makeStandardTree();
    startShown();
    if (c.fromFileList) press(Qt::Key_Tab);
    QMenu* menu = form.get()->*c.menu;
    QAction* item = form.get()->*c.item;
    // One spy covers both halves of the test, so the final count of 1 also says that nothing was
    // added while the menu was open.
    QSignalSpy triggered(item, &QAction::triggered);
    const std::string folder = caption();
    // A Delete that acted would ask; No leaves everything as it was.
    if (c.key == Qt::Key_Delete) test::whenBoxOpens([](QMessageBox& box) { test::answer(box, Qt::Key_N); });

    // popup() returns at once, unlike exec(), so the test can go on to press keys while the menu
    // is open.
    menu->popup(form->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == menu; }));
    // Sent to the native window and not to the focused widget as press() does. That way the key
    // passes through Qt's handling of open popups, which is what the test is about.
    QTest::keyClick(form->windowHandle(), c.key);
    EXPECT_EQ(triggered.count(), 0);
    EXPECT_EQ(caption(), folder);
    // Covers the Space case, where a shortcut acting behind the menu would have opened the viewer.
    EXPECT_FALSE(form->Form2->isVisible());

    menu->close();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
    // This time Delete does act and asks, so the question needs an answer ready.
    if (c.key == Qt::Key_Delete) test::whenBoxOpens([](QMessageBox& box) { test::answer(box, Qt::Key_N); });
    press(c.key);
    EXPECT_EQ(triggered.count(), 1);
}

// Space is tried with the help menu open, which does not contain its item, and F1 with the file
// menu open, which does.
INSTANTIATE_TEST_SUITE_P(
    Keys, OpenMenuKeyTest,
    testing::Values(
        OpenMenuKeyCase{"Backspace", Qt::Key_Backspace, true, &TForm1::MenuFolder, &TForm1::MenuLeaveFolder},
        OpenMenuKeyCase{"DeleteInFolderList", Qt::Key_Delete, false, &TForm1::MenuFolder,
                        &TForm1::MenuTrashFolder},
        OpenMenuKeyCase{"DeleteInFileList", Qt::Key_Delete, true, &TForm1::File1, &TForm1::MenuTrashFile},
        OpenMenuKeyCase{"Space", Qt::Key_Space, false, &TForm1::MenuHelp, &TForm1::MenuFullView},
        OpenMenuKeyCase{"F1", Qt::Key_F1, false, &TForm1::File1, &TForm1::MenuExecute}),
    [](const testing::TestParamInfo<OpenMenuKeyCase>& param) { return std::string(param.param.name); });

TEST_F(MainWindowTest, TypingTheStartOfAStoredPathSelectsAndRescans) {
    makeStandardTree();
    startShown();
    // Selects y.png and goes back to the folder list, where row 0 is still selected. Only if
    // typing lists the files anew does the file selection return to row 0.
    press(Qt::Key_Right);
    press(Qt::Key_Down);
    press(Qt::Key_Left);
    ASSERT_EQ(form->ListFile->selectedRow(), 1);
    // The first character of every stored path: row 0 again, whose files are
    // listed anew with the first selected.
    QTest::keyClick(form->ListFolder, '/');
    EXPECT_EQ(form->ListFolder->selectedRow(), 0);
    EXPECT_EQ(form->ListFile->selectedRow(), 0);
    EXPECT_EQ(form->browser().CurrentPicture(), documents + "/A/x.png");
}

TEST_F(MainWindowTest, TypedPathIsMatchedWithoutRegardToCase) {
    makeStandardTree();
    startShown();
    // The three folder paths differ in their last letter alone, so the whole path has to be typed
    // to get from A to C. Upper case makes nearly all of the letters differ from the stored ones.
    QTest::keyClicks(form->ListFolder,
                     QFile::decodeName(QByteArray::fromStdString(documents + "/c")).toUpper());
    EXPECT_EQ(form->ListFolder->selectedRow(), 2);
    EXPECT_EQ(caption(), documents + "/C/");
}

TEST_F(MainWindowTest, EmptyFocusedListShowsTheOnlyDottedRectangle) {
    // A single folder without files: it can be selected, and the file list beside it stays empty.
    tree.makeFolder("Documents/B");
    startShown();
    press(Qt::Key_Tab);
    ASSERT_EQ(form->ListFile->rowCount(), 0);
    const QImage file = form->ListFile->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Inverting aqua (0, 255, 255) gives (255, 0, 0). The rectangle is dotted, so the pixel next
    // to it keeps the plain background.
    EXPECT_EQ(file.pixel(0, 0), qRgb(255, 0, 0)) << "aqua inverted";
    EXPECT_EQ(file.pixel(1, 0), kAqua.rgb());
    press(Qt::Key_Tab);
    const QImage empty = form->ListFile->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Two equal neighbours mean that there are no dots, whatever the background is without the
    // focus.
    EXPECT_EQ(empty.pixel(0, 0), empty.pixel(1, 0)) << "gone with the focus";
}

TEST_F(MainWindowTest, RowsShowTheirGlyphs) {
    makeStandardTree();
    startShown();
    auto pixelAt = [](PathListBox* list, int row, QPoint at) {
        // `at` counts from the row's top left corner, where the glyph is drawn, so the coordinates
        // are those of the glyph itself.
        const QImage image = list->viewport()->grab().toImage();
        return image.pixel(list->visualItemRect(list->item(row)).topLeft() + at);
    };
    EXPECT_EQ(pixelAt(form->ListFolder, 0, {8, 8}), qRgb(192, 192, 192)) << "A has no subfolder";
    // (8, 8) is the centre of the plus; in a folder glyph without it the same pixel is the silver
    // face.
    EXPECT_EQ(pixelAt(form->ListFolder, 2, {8, 8}), qRgb(0, 0, 0)) << "C holds D: the plus sign";
    EXPECT_EQ(pixelAt(form->ListFile, 1, {8, 8}), kWhite) << "the sheet's body";
    EXPECT_EQ(pixelAt(form->ListFile, 1, {8, 5}), qRgb(0, 0, 0));
}

TEST_F(MainWindowTest, PreviewShowsTheRedPictureFittedAndWhiteBeyond) {
    makeStandardTree();
    startShown();
    const QImage pane = preview();
    // For a pane 1000 pixels wide the fitted height is 100 * 1000 / 2000 = 50, so row 48 must be
    // red and row 52 white.
    const int width = pane.width();
    // 2000 x 100 is limited by the width: its height becomes 100 * W / 2000.
    const int fittedHeight = 100 * width / 2000;
    // Makes sure that there is white below the picture to look at. The 2 pixels of distance keep
    // the checks off the edge, where rounding and smoothing could mix the colours.
    ASSERT_LT(fittedHeight + 2, pane.height());
    EXPECT_EQ(pane.pixel(0, 0), kRed);
    EXPECT_EQ(pane.pixel(width - 1, fittedHeight - 2), kRed);
    EXPECT_EQ(pane.pixel(width / 2, fittedHeight + 2), kWhite);
    EXPECT_EQ(pane.pixel(width - 1, pane.height() - 1), kWhite);
}

// A file whose name gets it listed but whose content must not be drawn.
struct WhiteCase {
    const char* name;
    const char* file;
    std::string content;
};

void PrintTo(const WhiteCase& c, std::ostream* out) { *out << c.name; }

class WhitePreviewTest : public MainWindowTest, public testing::WithParamInterface<WhiteCase> {};

TEST_P(WhitePreviewTest, NonRasterFileLeavesThePaneWhite) {
    const WhiteCase& c = GetParam();
    tree.writeFile(std::string("Documents/A/") + c.file, c.content);
    startShown();
    // Without this a white pane could simply mean that no file was selected.
    ASSERT_EQ(form->browser().CurrentPicture(), documents + "/A/" + c.file);
    const QImage pane = preview();
    EXPECT_EQ(pane.pixel(0, 0), kWhite);
    EXPECT_EQ(pane.pixel(pane.width() / 2, pane.height() / 2), kWhite);
}

// The SVG is a valid drawing filled with red, so a preview that rendered it would show at once.
INSTANTIATE_TEST_SUITE_P(
    Files, WhitePreviewTest,
    testing::Values(WhiteCase{"TextNamedJpeg", "notes.jpg", "not a picture at all\n"},
                    WhiteCase{
                        "Svg", "drawing.svg",
                        "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" "
                        "height=\"100\"><rect width=\"100\" height=\"100\" fill=\"red\"/></svg>\n"}),
    [](const testing::TestParamInfo<WhiteCase>& param) { return std::string(param.param.name); });

TEST_F(MainWindowTest, DownInTheFileListShowsTheNextPicture) {
    makeStandardTree();
    startShown();
    press(Qt::Key_Right);
    press(Qt::Key_Down);
    EXPECT_EQ(preview().pixel(0, 0), qRgb(0, 0, 255)) << "y.png";
}

// Down held through a folder of large pictures, faster than they decode:
// once it stops, the preview shows the last picture selected. Closing the
// window then, with pictures still decoding ahead, ends cleanly.
TEST_F(MainWindowTest, DownHeldEndsOnTheLastPictureSelected) {
    // Gives a different colour for each picture: (0, 255, 0) for the first and (225, 30, 0) for
    // the tenth, so one pixel tells which picture is shown.
    auto colour = [](int i) { return QColor(i * 25, 255 - i * 25, 0); };
    for (int i = 0; i < 10; ++i)
        tree.writeFile("Documents/A/p" + std::to_string(i) + ".png",
                       test::encodeImage(test::solidImage(3000, 2000, colour(i)), "png"));
    startShown();
    press(Qt::Key_Right);
    // Nine steps from p0 to p9, with no wait for a preview in between.
    for (int i = 0; i < 9; ++i) press(Qt::Key_Down);
    ASSERT_EQ(form->browser().CurrentPicture(), documents + "/A/p9.png");
    EXPECT_EQ(preview().pixel(0, 0), colour(9).rgb());
    // Starts new work by going back to p4 and destroys the form right after, without waiting for
    // any of it.
    for (int i = 0; i < 5; ++i) press(Qt::Key_Up);
    form.reset();
}

// A card of mixed pictures, stepped through with Down: each format shows
// its colour in sRGB at the pane's top-left, and a text file named like a
// RAW leaves the pane white.
TEST_F(MainWindowTest, DownStepsThroughPicturesOfEveryFormat) {
    // setColorSpace changes the label and not the pixel values. The Display P3 picture therefore
    // stores (100, 150, 200), which in sRGB is the (84, 152, 205) expected below.
    auto solidPng = [](QColor colour, QColorSpace::NamedColorSpace space = QColorSpace::SRgb) {
        QImage image = test::solidImage(40, 30, colour);
        image.setColorSpace(space);
        return test::encodeImage(image, "png");
    };
    // `tolerance` leaves room for rounding and for lossy or converted colours; 0 demands the exact
    // colour.
    struct Shown {
        std::string file;
        QColor colour;
        int tolerance;
    };
    // Building the list also writes the files, apart from the DNG, for which it holds the path
    // alone. The digits at the start of the names fix the order in which Down reaches them.
    const std::vector<Shown> pictures = {
        {tree.writeFile("Documents/A/1.heic",
                        test::encodeWithTool(test::heicLossless(), solidPng({200, 100, 50}))),
         {200, 100, 50},
         6},
        {tree.writeFile("Documents/A/2.avif",
                        test::encodeWithTool(test::avifLossless(), solidPng({50, 100, 200}))),
         {50, 100, 200},
         6},
        {tree.writeFile("Documents/A/3.jxl",
                        test::encodeWithTool(test::jxlLossless(), solidPng({100, 200, 50}))),
         {100, 200, 50},
         6},
        {tree.path("Documents/A/4.dng"), {0, 128, 255}, 8},
        {tree.writeFile(
             "Documents/A/5.jpg",
             test::cmykJpeg(40, 30, {153, 51, 0, 26}, {153, 51, 0, 26},
                            test::readWholeFile("/usr/share/color/icc/ghostscript/default_cmyk.icc"))),
         {89, 156, 202},
         5},
        {tree.writeFile("Documents/A/6.png", solidPng({100, 150, 200}, QColorSpace::DisplayP3)),
         {84, 152, 205},
         3},
        {tree.writeFile("Documents/A/7.cr2", "a note, not a picture\n"), {255, 255, 255}, 0},
    };
    // The DNG has to be on the disk before startShown(). Its embedded preview has the colour
    // expected for entry 3, and the stated width and height match that JPEG.
    test::DngContents dng;
    dng.previewJpeg = test::encodeImage(
        test::solidImage(64, 48, QColor(0, 128, 255)).convertToFormat(QImage::Format_RGB32), "jpeg");
    dng.previewWidth = 64;
    dng.previewHeight = 48;
    ASSERT_TRUE(test::writeDng(pictures[3].file, dng));

    startShown();
    press(Qt::Key_Right);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(pictures[i].file);
        // The first picture is already selected at the start, so Down is pressed from the second
        // one on.
        if (i > 0) press(Qt::Key_Down);
        ASSERT_EQ(form->browser().CurrentPicture(), pictures[i].file);
        EXPECT_TRUE(test::colourNear(preview().pixelColor(1, 1), pictures[i].colour, pictures[i].tolerance));
    }
}

// Another program puts a FIFO where a listed picture was, while the viewer
// still shows that picture. Repainting the viewer, selecting the row again,
// F1 and Space never open the FIFO: a writer waiting on it stays waiting.
TEST_F(MainWindowTest, PictureReplacedByAFifoAfterListingIsNeverOpened) {
    makeStandardTree();
    startShown();
    const std::string picture = documents + "/A/x.png";
    // The viewer takes x.png now, and the main window then moves on to y.png. That leaves a viewer
    // showing the file about to be replaced and a list that can select it again.
    press(Qt::Key_Space);
    ASSERT_TRUE(becomesActive(form->Form2));
    ASSERT_EQ(form->Form2->ViewerPicture(), picture);
    activate(form.get());
    press(Qt::Key_Right);
    press(Qt::Key_Down);
    ASSERT_EQ(form->browser().CurrentPicture(), documents + "/A/y.png");

    const std::string fifo = tree.makeFifo("fifo");
    // The FIFO is made elsewhere and renamed over the picture, so the path is never absent and the
    // list still has its row.
    ASSERT_EQ(std::rename(fifo.c_str(), picture.c_str()), 0);
    // Created after the rename, as it opens the path for writing and needs the FIFO there. It
    // lasts to the end of the test, where its destructor lets the writer go and joins the thread.
    const test::WaitingFifoWriter writer(picture);
    // The later checks mean something only if the writer was waiting to begin with.
    ASSERT_TRUE(writer.waiting());

    QWidget* viewerPane = form->Form2->findChild<QWidget*>(QStringLiteral("PaintBox"));
    ASSERT_NE(viewerPane, nullptr);
    // grab() makes the pane paint itself, which stands for the repaint after the viewer has been
    // uncovered.
    EXPECT_EQ(viewerPane->grab().toImage().pixel(0, 0), kWhite);
    // A released writer never waits again, so checking after each step shows which step opened the
    // FIFO first.
    EXPECT_TRUE(writer.waiting()) << "the viewer's paint opened the FIFO";

    // Goes back to row 0, which still carries the old path, and so makes the preview ask for the
    // replaced file.
    press(Qt::Key_Up);
    ASSERT_EQ(form->browser().CurrentPicture(), picture);
    EXPECT_EQ(preview().pixel(0, 0), kWhite);
    EXPECT_TRUE(writer.waiting()) << "the preview opened the FIFO";

    press(Qt::Key_F1);
    EXPECT_TRUE(writer.waiting()) << "F1 opened the FIFO";

    // Space asks the viewer to show the current path anew, unlike the repaint above, which
    // concerned a picture it already had.
    press(Qt::Key_Space);
    ASSERT_TRUE(becomesActive(form->Form2));
    EXPECT_EQ(form->Form2->ViewerPicture(), "") << "a FIFO is no file to show";
    EXPECT_TRUE(writer.waiting()) << "the viewer opened the FIFO";
}

}  // namespace
}  // namespace sorvane
