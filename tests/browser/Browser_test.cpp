#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "browser/Browser.h"
#include "browser/Listing.h"
#include "platform/FileSystem.h"
#include "platform/linux/IcuCollator.h"
#include "tests/support/MemoryRowList.h"
#include "tests/support/RecordingView.h"
#include "tests/support/TempTree.h"

namespace sorvane {
namespace {

using Names = std::vector<std::string>;

// Built on first use and then shared by the tests, so the locale data is loaded once.
const platform::IcuCollator& collator() {
    static const platform::IcuCollator instance("en_US");
    return instance;
}

// A Documents folder with subfolders A (x.jpg, y.jpg) and B (no files), a
// file of its own, and C holding subfolders C1 (c.jpg) and C2.
class BrowserTest : public ::testing::Test {
protected:
    // Runs before a test calls Start, so the first scan already finds the tree. Files are written
    // without content because only names and places matter here.
    BrowserTest() {
        tree.writeFile("Documents/A/x.jpg");
        tree.writeFile("Documents/A/y.jpg");
        tree.makeFolder("Documents/B");
        tree.writeFile("Documents/C/C1/c.jpg");
        tree.makeFolder("Documents/C/C2");
        tree.writeFile("Documents/own.jpg");
        documents = tree.path("Documents");
    }

    std::string in(const std::string& relative) const { return documents + "/" + relative; }

    // What the browser shows, in one value, to check that a step changed nothing.
    struct Shown {
        std::string currentFolder, selectedFolder, currentPicture, caption;
        Names folderRows, fileRows;
        int folderSelection, fileSelection;
        bool operator==(const Shown&) const = default;
    };
    // The values are matched to the fields of Shown by position, and several neighbours have the
    // same type, so a swapped pair would still compile.
    Shown shown() const {
        return {browser.CurrentFolder(),  browser.SelectedFolder(),
                browser.CurrentPicture(), view.caption,
                folders.paths(),          files.paths(),
                folders.selectedRow(),    files.selectedRow()};
    }

    test::TempTree tree;
    std::string documents;
    test::MemoryRowList folders;
    test::MemoryRowList files;
    test::RecordingView view;
    // Declared last because it's given the lists and the view above, which have to be built before
    // it and destroyed after it.
    Browser browser{
        platform::nativeFileSystem(), collator(), platform::PathRules::posix(), folders, files, view};
};

TEST_F(BrowserTest, StartListsDocumentsAndShowsTheFirstFileOfTheFirstFolder) {
    browser.Start(documents);
    EXPECT_EQ(browser.CurrentFolder(), documents + "/");
    EXPECT_EQ(folders.paths(), (Names{in("A/"), in("B/"), in("C/")}));
    // The flag tells whether a row's folder has subfolders: A and B have none, C has two.
    EXPECT_EQ(folders.flags(), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(folders.selectedRow(), 0);
    EXPECT_EQ(browser.SelectedFolder(), in("A/"));
    EXPECT_EQ(view.caption, in("A/"));
    EXPECT_EQ(files.paths(), (Names{in("A/x.jpg"), in("A/y.jpg")}));  // own.jpg is not among them
    EXPECT_EQ(files.selectedRow(), 0);
    EXPECT_EQ(browser.CurrentPicture(), in("A/x.jpg"));
    // The caption names the folder before its files are scanned; each scan
    // has its own wait cursor; the preview paints once, last.
    EXPECT_EQ(view.events, (Names{"wait", "default", "caption " + in("A/"), "wait", "default", "repaint"}));
    EXPECT_TRUE(view.cursorsBalanced());
    EXPECT_EQ(browser.FolderEntries().count(), 3);
    EXPECT_EQ(browser.FileEntries().count(), 2);
}

TEST_F(BrowserTest, SelectingAFolderWithoutFilesKeepsTheCurrentPicture) {
    browser.Start(documents);
    // Clears what Start recorded, including its repaint, so the counts below belong to this step
    // alone.
    view.forget();
    // This moves the selection without telling the browser. The click call that follows plays the
    // part of the list's event.
    folders.userSelects(1);
    browser.ListFolderClick();
    EXPECT_EQ(browser.SelectedFolder(), in("B/"));
    EXPECT_EQ(view.caption, in("B/"));
    EXPECT_EQ(files.rowCount(), 0);
    EXPECT_EQ(files.selectedRow(), -1);
    EXPECT_EQ(browser.CurrentPicture(), in("A/x.jpg"));
    // The old picture stays on show, so there is nothing new to paint.
    EXPECT_EQ(view.repaints, 0);
    EXPECT_EQ(view.events, (Names{"caption " + in("B/"), "wait", "default"}));
}

TEST_F(BrowserTest, MovingDownTheFolderListShowsEachFoldersFirstFile) {
    browser.Start(documents);
    // C holds its picture in C1, not directly, so its file list is empty. Going back to A then has
    // to scan again and set the picture anew.
    folders.userSelects(2);
    browser.ListFolderClick();
    EXPECT_EQ(view.caption, in("C/"));
    EXPECT_EQ(files.rowCount(), 0);
    folders.userSelects(0);
    browser.ListFolderClick();
    EXPECT_EQ(view.caption, in("A/"));
    EXPECT_EQ(browser.CurrentPicture(), in("A/x.jpg"));
    EXPECT_EQ(files.selectedRow(), 0);
}

TEST_F(BrowserTest, SelectionEventForTheSelectedRowScansItsFilesAgain) {
    browser.Start(documents);
    files.userSelects(1);
    browser.ListFileClick();
    EXPECT_EQ(browser.CurrentPicture(), in("A/y.jpg"));
    // Sorts ahead of the others, so a fresh scan is recognised by the new first row. The earlier
    // choice of y.jpg is not kept.
    tree.writeFile("Documents/A/a.jpg");
    view.forget();
    browser.ListFolderClick();  // row 0 still selected
    EXPECT_EQ(files.paths(), (Names{in("A/a.jpg"), in("A/x.jpg"), in("A/y.jpg")}));
    EXPECT_EQ(files.selectedRow(), 0);
    EXPECT_EQ(browser.CurrentPicture(), in("A/a.jpg"));
    EXPECT_EQ(view.repaints, 1);
}

TEST_F(BrowserTest, ClicksWithoutASelectedRowDoNothing) {
    browser.Start(documents);
    // -1 means that no row is selected. The handlers must return before they touch the caption,
    // the lists or the cursor.
    folders.userSelects(-1);
    files.userSelects(-1);
    const Shown before = shown();
    view.forget();
    browser.ListFolderClick();
    browser.ListFileClick();
    EXPECT_EQ(shown(), before);
    EXPECT_TRUE(view.events.empty());
}

TEST_F(BrowserTest, PathsComeFromTheRowsNotTheEntryList) {
    browser.Start(documents);
    // Row 0 is now y.jpg, while entry 0 still is x.jpg. Using the row number as an index into the
    // entries would pick the removed file.
    files.removeRow(0);  // as after moving x.jpg to the trash
    files.userSelects(0);
    browser.ListFileClick();
    EXPECT_EQ(browser.CurrentPicture(), in("A/y.jpg"));
    EXPECT_EQ(browser.FileEntries().count(), 2);  // until the next scan
}

TEST_F(BrowserTest, EnterOnAFolderWithoutSubfoldersDoesNothing) {
    browser.Start(documents);
    const Shown before = shown();
    view.forget();
    // A is selected and holds files only. Not even a wait cursor appears, so the check for
    // subfolders comes before the scan.
    browser.MenuEnterFolderClick();
    EXPECT_EQ(shown(), before);
    EXPECT_TRUE(view.events.empty());
}

// Entering changes the current folder to the selected one and then behaves like opening it: C1
// becomes the selected folder and its file the picture.
TEST_F(BrowserTest, EnterOpensTheSelectedFolderWithItsFirstSubfolder) {
    browser.Start(documents);
    folders.userSelects(2);
    browser.ListFolderClick();
    browser.MenuEnterFolderClick();
    EXPECT_EQ(browser.CurrentFolder(), in("C/"));
    EXPECT_EQ(folders.paths(), (Names{in("C/C1/"), in("C/C2/")}));
    EXPECT_EQ(folders.selectedRow(), 0);
    EXPECT_EQ(view.caption, in("C/C1/"));
    EXPECT_EQ(files.paths(), (Names{in("C/C1/c.jpg")}));
    EXPECT_EQ(browser.CurrentPicture(), in("C/C1/c.jpg"));
}

// The flags date from the last scan and may be out of date in both directions. A gains a subfolder
// while its flag is 0, and C loses its subfolders while its flag is 1.
TEST_F(BrowserTest, EnterAsksTheDiskNotTheRowsFlag) {
    browser.Start(documents);  // A is selected, its flag 0
    tree.makeFolder("Documents/A/new");
    browser.MenuEnterFolderClick();
    EXPECT_EQ(browser.CurrentFolder(), in("A/"));
    EXPECT_EQ(folders.paths(), (Names{in("A/new/")}));

    // Leaving scans Documents again, which puts C back at row 2.
    browser.MenuLeaveFolderClick();
    folders.userSelects(2);  // C, flag 1
    browser.ListFolderClick();
    std::filesystem::remove_all(in("C/C1"));
    std::filesystem::remove_all(in("C/C2"));
    // A folder whose name begins with a dot isn't listed, so it must not make C enterable either.
    // Otherwise entering would open an empty list.
    tree.makeFolder("Documents/C/.hiddenOnly");
    const Shown before = shown();
    browser.MenuEnterFolderClick();
    EXPECT_EQ(shown(), before);
    std::filesystem::remove_all(in("C"));
    browser.MenuEnterFolderClick();  // gone altogether
    EXPECT_EQ(shown(), before);
}

// Leaving doesn't return to the folder just left: C was at row 2, yet row 0 is selected and A's
// first picture is shown.
TEST_F(BrowserTest, LeaveOpensTheParentAndSelectsItsFirstRow) {
    browser.Start(documents);
    folders.userSelects(2);
    browser.ListFolderClick();
    browser.MenuEnterFolderClick();
    folders.userSelects(1);
    browser.ListFolderClick();  // C2 selected
    browser.MenuLeaveFolderClick();
    EXPECT_EQ(browser.CurrentFolder(), documents + "/");
    EXPECT_EQ(folders.selectedRow(), 0);
    EXPECT_EQ(browser.SelectedFolder(), in("A/"));
    EXPECT_EQ(browser.CurrentPicture(), in("A/x.jpg"));
}

// Files lying directly in a folder show up when that folder is a selected row. own.jpg therefore
// appears one level up, where Documents is the single row.
TEST_F(BrowserTest, FileInDocumentsIsListedFromItsParent) {
    browser.Start(documents);
    browser.MenuLeaveFolderClick();
    EXPECT_EQ(browser.CurrentFolder(), tree.root() + "/");
    ASSERT_EQ(folders.rowCount(), 1);
    EXPECT_EQ(browser.SelectedFolder(), documents + "/");
    EXPECT_EQ(files.paths(), (Names{in("own.jpg")}));
    EXPECT_EQ(browser.CurrentPicture(), in("own.jpg"));
}

// Without a row to select, the chain stops after the folder scan. The current folder and the
// selected folder then no longer belong together, and the files and picture stay those of A.
TEST_F(BrowserTest, OpeningAFolderWithoutSubfoldersLeavesTheRestAsItWas) {
    browser.Start(documents);
    const Shown before = shown();
    view.forget();
    browser.OpenFolder(in("B"));
    EXPECT_EQ(browser.CurrentFolder(), in("B/"));  // the delimiter is added
    EXPECT_EQ(folders.rowCount(), 0);
    EXPECT_EQ(folders.selectedRow(), -1);
    EXPECT_EQ(browser.SelectedFolder(), before.selectedFolder);
    EXPECT_EQ(view.caption, before.caption);
    EXPECT_EQ(files.paths(), before.fileRows);
    EXPECT_EQ(files.selectedRow(), before.fileSelection);
    EXPECT_EQ(browser.CurrentPicture(), before.currentPicture);
    EXPECT_EQ(view.events, (Names{"wait", "default"}));
}

TEST_F(BrowserTest, StartFolderWithoutSubfoldersLeavesEverythingEmpty) {
    // A marker that shows whether Start writes a caption when there is no folder to name.
    view.caption = "window";
    browser.Start(in("B"));
    EXPECT_EQ(browser.CurrentFolder(), in("B/"));
    EXPECT_EQ(folders.rowCount(), 0);
    EXPECT_EQ(files.rowCount(), 0);
    EXPECT_EQ(browser.SelectedFolder(), "");
    EXPECT_EQ(browser.CurrentPicture(), "");
    EXPECT_EQ(view.caption, "window");
    EXPECT_EQ(view.repaints, 0);
    // Enter with no folder ever selected finds no subfolder.
    browser.MenuEnterFolderClick();
    EXPECT_EQ(browser.CurrentFolder(), in("B/"));
}

// Starting from a path such as /tmp/t/Documents/C/C1, the expected steps are C, Documents, /tmp/t,
// /tmp and then the root.
TEST_F(BrowserTest, LeavingClimbsOneFolderAtATimeToTheRootAndStaysThere) {
    browser.Start(in("C/C1"));
    // The chain of folders above C1, as std::filesystem names them.
    Names expected;
    for (std::filesystem::path p = std::filesystem::path(in("C/C1")).parent_path(); p != p.root_path();
         p = p.parent_path())
        expected.push_back(p.string() + "/");
    // The loop above stops short of the root. It's added once for reaching it and once more for
    // leaving it without effect.
    expected.push_back("/");
    expected.push_back("/");
    for (const std::string& folder : expected) {
        browser.MenuLeaveFolderClick();
        EXPECT_EQ(browser.CurrentFolder(), folder);
    }
}

// The root's visible folders as the disk holds them: folders (or links to
// folders) whose names do not begin with '.' and that no /.hidden names.
std::set<std::string> visibleRootFolders() {
    // Without a /.hidden file the first getline fails and the set stays empty.
    std::set<std::string> hidden;
    std::ifstream hiddenList("/.hidden");
    for (std::string line; std::getline(hiddenList, line);) hidden.insert(line);
    std::set<std::string> folders;
    std::error_code ignored;
    // With an error code the iterator reports a failed opening by being empty instead of throwing.
    // The caller's ASSERT then catches the empty result.
    for (const auto& entry : std::filesystem::directory_iterator("/", ignored)) {
        const std::string name = entry.path().filename().string();
        if (name[0] != '.' && hidden.count(name) == 0 && entry.is_directory(ignored))
            folders.insert("/" + name + "/");
    }
    return folders;
}

// An empty path stands for a Documents folder that couldn't be determined. The real root is listed
// here, so the expected rows are read from the disk instead of being fixed.
TEST_F(BrowserTest, UndeterminedDocumentsOpensTheRootAndLeavingItStaysThere) {
    const std::set<std::string> rootFolders = visibleRootFolders();
    ASSERT_FALSE(rootFolders.empty());
    // Reads the rows anew at each call. A set is compared because the browser sorts by collation
    // and the directory iterator has no set order.
    const auto listed = [this] {
        const Names paths = folders.paths();
        return std::set<std::string>(paths.begin(), paths.end());
    };

    browser.Start("");
    EXPECT_EQ(browser.CurrentFolder(), "/");
    EXPECT_EQ(listed(), rootFolders);
    EXPECT_EQ(folders.selectedRow(), 0);

    view.forget();
    browser.MenuLeaveFolderClick();
    EXPECT_EQ(browser.CurrentFolder(), "/");
    EXPECT_EQ(listed(), rootFolders);
    EXPECT_EQ(folders.selectedRow(), 0);
    ASSERT_FALSE(view.events.empty());
    EXPECT_EQ(view.events.front(), "wait");  // scanned again
}

TEST_F(BrowserTest, CaptionAlwaysEndsWithTheDelimiter) {
    browser.Start(documents);
    for (int row = 0; row < folders.rowCount(); ++row) {
        folders.userSelects(row);
        browser.ListFolderClick();
        ASSERT_FALSE(view.caption.empty());
        EXPECT_EQ(view.caption.back(), '/') << view.caption;
    }
}

// The eight scans are two for Start (folders, then files), one for selecting C, two for entering
// it, two for leaving it and one for opening B, which has no subfolder and so no file scan.
TEST_F(BrowserTest, EveryScanHasItsWaitCursorReset) {
    browser.Start(documents);
    folders.userSelects(2);
    browser.ListFolderClick();
    browser.MenuEnterFolderClick();
    browser.MenuLeaveFolderClick();
    browser.OpenFolder(in("B"));
    EXPECT_TRUE(view.cursorsBalanced());
    EXPECT_EQ(view.count("wait"), view.count("default"));
    EXPECT_EQ(view.count("wait"), 8);
}

// Sorting must not merge names that are equal but for case. X.jpg is expected ahead of x.jpg, and
// the test needs a file system that keeps the two apart.
TEST_F(BrowserTest, NamesDifferingInCaseAreBothListed) {
    tree.writeFile("Documents/A/X.jpg");
    browser.Start(documents);
    EXPECT_EQ(files.paths(), (Names{in("A/X.jpg"), in("A/x.jpg"), in("A/y.jpg")}));
}

}  // namespace
}  // namespace sorvane
