// The trash commands over the real browser, the real disk and the real
// freedesktop trash under a temporary home; only the answers to the message
// boxes are scripted.
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "browser/Browser.h"
#include "browser/TrashCommands.h"
#include "platform/Collator.h"
#include "platform/FileSystem.h"
#include "platform/MessagePrompt.h"
#include "platform/RecycleBin.h"
#include "tests/support/MemoryRowList.h"
#include "tests/support/PrivateMount.h"
#include "tests/support/RecordingView.h"
#include "tests/support/TempTree.h"
#include "tests/support/TrashHome.h"

namespace sorvane {
namespace {

// Bound before any test in this file runs, and shared by them all. Trashed items therefore pile up
// across tests, which is why the checks ask for items by their original path and never count the
// whole trash.
const test::TrashHome& home = test::TrashHome::instance();

// Compared in full with the text of the box, after the quoted name, so a change of wording in the
// commands has to be made here as well.
const std::string Confirmation = "をゴミ箱に移しますか？";
const std::string ConfirmationCaption = "削除の確認";
const std::string Refusal = "サブフォルダがあるフォルダは事故が怖いので消しません。";
// Ends in a newline because the reason for the failure follows on the next line. The tests match
// this part as a prefix and look at the reason separately.
const std::string Failure = "をゴミ箱に移せませんでした。\n";
const std::string ChangedSuffix = "は確認している間に変更されたので、ゴミ箱に移しませんでした。";
// Handed to the commands in the fixture and expected back as the caption of the failure and notice
// boxes. The confirmation has a caption of its own.
const std::string Title = "Sorvane";

// The three kinds of box the commands show: the confirmation, the failure
// report and the refusal or notice.
using Buttons = platform::Message::Buttons;
using Icon = platform::Message::Icon;
const std::pair QuestionBox{Buttons::YesNo, Icon::Question};
const std::pair FailureBox{Buttons::Ok, Icon::Error};
const std::pair NoticeBox{Buttons::Ok, Icon::Information};
// Pairs buttons with icon so that one comparison against the constants above checks both.
std::pair<Buttons, Icon> kindOf(const platform::Message& m) { return {m.buttons, m.icon}; }

// Answers each box with the next scripted answer (OK boxes take OK) and
// remembers what it was asked to show. `whileAsking` runs while the next
// question is open, before it is answered, as another program would.
class ScriptedPrompt final : public platform::MessagePrompt {
public:
    // The message is recorded before anything else happens, so `shown` holds unexpected questions
    // too. OK boxes return early and use up no scripted answer, so a test scripts answers for its
    // Yes/No questions alone.
    platform::Answer Show(const platform::Message& message) override {
        shown.push_back(message);
        if (message.buttons != platform::Message::Buttons::YesNo) return platform::Answer::Ok;
        // The exchange empties the member before the callable runs, so the change happens during
        // one question only and a later question does not repeat it.
        if (whileAsking) std::exchange(whileAsking, {})();
        // Running out of answers fails the test but still returns to the command. No is the reply
        // that leaves the item where it is.
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << message.text;
            return platform::Answer::No;
        }
        const platform::Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    // Taken from the front, one for each Yes/No question. Tests assign the whole deque, which also
    // drops any answer left over from an earlier step.
    std::deque<platform::Answer> answers;
    std::vector<platform::Message> shown;
    std::function<void()> whileAsking;
};

// Members are built in the order they are declared and destroyed in reverse. The tree, both row
// lists and the view must stay above `browser`, which is given references to them or works on
// them, and `commands` must stay below `browser` and `prompt`.
class TrashCommandsTest : public ::testing::Test {
protected:
    // Opens `documents` as the program does at start.
    void start() { browser.Start(tree.path("docs")); }

    // The row has to be selected first: the click handler takes no row number, so it can learn of
    // the choice only from the list.
    void userSelectsFolder(int row) {
        folders.userSelects(row);
        browser.ListFolderClick();
    }
    void userSelectsFile(int row) {
        files.userSelects(row);
        browser.ListFileClick();
    }

    // After the scene is set: what the commands do must show in these alone.
    void forgetHistory() {
        // Fill counts cannot be reset here, so their present values are kept for comparison, while
        // the view's record is simply cleared.
        view.forget();
        folderFills = folders.fillCount();
        fileFills = files.fillCount();
    }
    // Meaningful only after forgetHistory(): before that the saved counts are 0 and the fills made
    // by start() would be counted as well.
    void expectNoRescan() const {
        EXPECT_EQ(view.count("wait"), 0);
        EXPECT_EQ(folders.fillCount(), folderFills);
        EXPECT_EQ(files.fillCount(), fileFills);
    }

    // Exactly one box also proves that no failure report or notice came after the question. The
    // ASSERT leaves this helper alone; the calling test carries on after it.
    void expectConfirmationOnly(const std::string& name) const {
        ASSERT_EQ(prompt.shown.size(), 1U);
        EXPECT_EQ(prompt.shown[0].text, "\"" + name + "\"" + Confirmation);
        EXPECT_EQ(prompt.shown[0].caption, ConfirmationCaption);
        EXPECT_EQ(kindOf(prompt.shown[0]), QuestionBox);
    }

    // False both when nothing came from the path and when more than one item did. Folders must be
    // given without their trailing delimiter, as the tests below do.
    [[nodiscard]] bool inTrash(const std::string& path) const { return home.itemsFrom(path).size() == 1; }

    test::TempTree tree;
    test::MemoryRowList folders;
    test::MemoryRowList files;
    test::RecordingView view;
    Browser browser{platform::nativeFileSystem(),
                    platform::userCollator(),
                    platform::nativePathRules(),
                    folders,
                    files,
                    view};
    ScriptedPrompt prompt;
    TrashCommands commands{browser, prompt, platform::nativeRecycleBin(), Title};
    int folderFills = 0;
    int fileFills = 0;
};

// The file command's rows and selection after the move: Delete, Enter, and
// the next picture is on screen.
struct FileRowCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must differ from the other labels in the suite.
    const char* label;
    // Written in the order the browser lists them, because `selected` serves both as a row number
    // and as an index into this vector.
    std::vector<std::string> names;
    int selected;
    std::vector<std::string> remaining;
    int nextSelected;  // -1: none, and no picture is selected in its place
};

// GoogleTest finds this by argument-dependent lookup and prints the label in its output in place
// of the raw bytes of the struct.
void PrintTo(const FileRowCase& c, std::ostream* out) { *out << c.label; }

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from the fixture.
class FileRowTest : public TrashCommandsTest, public ::testing::WithParamInterface<FileRowCase> {};

TEST_P(FileRowTest, MovesThePictureAndSelectsTheNeighbour) {
    const FileRowCase& c = GetParam();
    // The files have to be on the disk before start(), which fills the lists from it.
    for (const std::string& name : c.names) tree.writeFile("docs/A/" + name, name);
    start();
    userSelectsFile(c.selected);
    const std::string moved = tree.path("docs/A/" + c.names[static_cast<std::size_t>(c.selected)]);
    // Guards the scene: if the rows were listed in another order than `names`, the test stops here
    // and does not trash a different picture.
    ASSERT_EQ(browser.CurrentPicture(), moved);
    forgetHistory();

    prompt.answers = {platform::Answer::Yes};
    commands.MenuTrashFileClick();

    expectConfirmationOnly(c.names[static_cast<std::size_t>(c.selected)]);
    EXPECT_FALSE(test::pathExists(moved));
    // Absence from the old path is not enough, since a permanent delete would pass that check too.
    // The item must also have arrived in the trash.
    EXPECT_TRUE(inTrash(moved));
    std::vector<std::string> remaining;
    for (const std::string& name : c.remaining) remaining.push_back(tree.path("docs/A/" + name));
    EXPECT_EQ(files.paths(), remaining);
    // The row number alone could be right while the wrong picture is shown, so the branch below
    // also compares the current picture with the path now in that row.
    EXPECT_EQ(files.selectedRow(), c.nextSelected);
    if (c.nextSelected == -1) {
        // Still the moved file: the pane finds it gone at its next paint.
        EXPECT_EQ(browser.CurrentPicture(), moved);
        EXPECT_EQ(view.repaints, 0);
    } else {
        EXPECT_EQ(browser.CurrentPicture(), remaining[static_cast<std::size_t>(c.nextSelected)]);
        // One repaint for one move: the neighbour is put on screen once, with no intermediate
        // picture.
        EXPECT_EQ(view.repaints, 1);
    }
    expectNoRescan();
    EXPECT_EQ(browser.SelectedFolder(), tree.path("docs/A/"));
}

// With three rows, removing row 1 moves c.jpg up into row 1, so the selection number stays 1.
// Removing row 2 leaves rows 0 and 1, so the selection falls back to 1. Removing the single row
// leaves nothing to select, hence -1.
INSTANTIATE_TEST_SUITE_P(
    Rows, FileRowTest,
    ::testing::Values(FileRowCase{"middle_row", {"a.jpg", "b.jpg", "c.jpg"}, 1, {"a.jpg", "c.jpg"}, 1},
                      FileRowCase{"first_row", {"a.jpg", "b.jpg", "c.jpg"}, 0, {"b.jpg", "c.jpg"}, 0},
                      FileRowCase{"last_row", {"a.jpg", "b.jpg", "c.jpg"}, 2, {"a.jpg", "b.jpg"}, 1},
                      FileRowCase{"only_row", {"a.jpg"}, 0, {}, -1}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

// No row is selected by hand between the moves, so each round depends on the previous command
// having selected the picture that moved up into row 0.
TEST_F(TrashCommandsTest, PicturesGoOneAfterAnother) {
    for (const char* name : {"1.jpg", "2.jpg", "3.jpg"}) tree.writeFile(std::string("docs/A/") + name);
    start();
    for (const char* name : {"1.jpg", "2.jpg", "3.jpg"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(browser.CurrentPicture(), tree.path(std::string("docs/A/") + name));
        // The previous answer was consumed by its question, so each round needs a new one.
        prompt.answers = {platform::Answer::Yes};
        commands.MenuTrashFileClick();
        EXPECT_TRUE(inTrash(tree.path(std::string("docs/A/") + name)));
    }
    EXPECT_EQ(files.rowCount(), 0);
    // The record is not cleared inside the loop: three questions and no other box for three
    // pictures.
    EXPECT_EQ(prompt.shown.size(), 3U);
}

// Names are bytes from the listing to the trash and back.
TEST_F(TrashCommandsTest, AwkwardNamesGoAndComeBackByteExact) {
    // Each name upsets a different shortcut. The freedesktop trash stores the original path
    // percent-encoded, so "b%41.jpg" would come back as "bA.jpg" if its percent sign were not
    // itself encoded. A raw newline would split the line holding the path, and the bytes FF FE are
    // not valid UTF-8.
    const std::vector<std::string> names = {"a b.jpg", "b%41.jpg", "c*.jpg", "d\nline.jpg", "e\xff\xfe.jpg"};
    for (const std::string& name : names) tree.writeFile("docs/A/" + name, name);
    start();

    std::vector<test::TrashedItem> trashed;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The name is taken from the picture on show, not from `names[i]`, so the test does not
        // depend on how such names are sorted. The index merely counts the rounds.
        const std::string picture = browser.CurrentPicture();
        SCOPED_TRACE(picture);
        const std::string name = picture.substr(picture.rfind('/') + 1);
        prompt.answers = {platform::Answer::Yes};
        // expectConfirmationOnly() wants exactly one box, so those of earlier rounds have to go.
        prompt.shown.clear();
        commands.MenuTrashFileClick();
        expectConfirmationOnly(name);
        const auto items = home.itemsFrom(picture);
        ASSERT_EQ(items.size(), 1U);
        trashed.push_back(items[0]);
    }
    EXPECT_EQ(files.rowCount(), 0);

    for (const test::TrashedItem& item : trashed) {
        SCOPED_TRACE(item.originalPath);
        // Puts the file back under the path the trash recorded, so a path decoded wrongly leads to
        // a wrong name or a failed rename. rename() works only within one filesystem, which the
        // tree and the temporary home must therefore share.
        ASSERT_EQ(::rename(item.file.c_str(), item.originalPath.c_str()), 0);
    }
    // Each file holds its own name as content, so two files restored under each other's names
    // would be noticed.
    for (const std::string& name : names) EXPECT_EQ(test::readWholeFile(tree.path("docs/A/" + name)), name);
}

struct FolderRowCase {
    const char* label;
    std::vector<std::string> folders;  // each holds one picture named after it, "empty" none
    // Row number and index into `folders` at once, so the folders must be given in the order they
    // are listed.
    int selected;
    std::vector<std::string> remaining;
    int nextSelected;
};

void PrintTo(const FolderRowCase& c, std::ostream* out) { *out << c.label; }

class FolderRowTest : public TrashCommandsTest, public ::testing::WithParamInterface<FolderRowCase> {};

// Unlike the file command, this one also has to bring up the contents of the neighbouring folder,
// so the checks differ by whether a neighbour exists and whether it holds a picture.
TEST_P(FolderRowTest, MovesTheFolderAndSelectsTheNeighbour) {
    const FolderRowCase& c = GetParam();
    for (const std::string& name : c.folders) {
        tree.makeFolder("docs/" + name);
        if (name != "empty") tree.writeFile("docs/" + name + "/" + name + ".jpg");
    }
    start();
    userSelectsFolder(c.selected);
    const std::string movedName = c.folders[static_cast<std::size_t>(c.selected)];
    // Rows and captions carry folder paths with a trailing delimiter, while the trash records the
    // same folder without it. Both forms are needed below.
    const std::string moved = tree.path("docs/" + movedName + "/");
    // Taken before the command runs, for the cases where the file list or the picture must stay as
    // it was.
    const std::vector<std::string> movedFiles = files.paths();
    const std::string pictureBefore = browser.CurrentPicture();
    forgetHistory();

    prompt.answers = {platform::Answer::Yes};
    commands.MenuTrashFolderClick();

    expectConfirmationOnly(movedName);
    EXPECT_FALSE(test::pathExists(moved));
    EXPECT_TRUE(inTrash(tree.path("docs/" + movedName)));
    std::vector<std::string> remaining;
    for (const std::string& name : c.remaining) remaining.push_back(tree.path("docs/" + name + "/"));
    EXPECT_EQ(folders.paths(), remaining);
    EXPECT_EQ(folders.selectedRow(), c.nextSelected);
    // Only the folder list is held to its old fill count. The file list has to change in order to
    // show the next folder.
    EXPECT_EQ(folders.fillCount(), folderFills);
    if (c.nextSelected == -1) {
        // Nothing else changes: the caption and the file list still show the moved folder.
        EXPECT_EQ(browser.SelectedFolder(), moved);
        EXPECT_EQ(files.paths(), movedFiles);
        EXPECT_EQ(browser.CurrentPicture(), pictureBefore);
        EXPECT_TRUE(view.events.empty());
        return;
    }
    const std::string next = remaining[static_cast<std::size_t>(c.nextSelected)];
    EXPECT_EQ(browser.SelectedFolder(), next);
    EXPECT_EQ(view.caption, next);
    const std::string nextName = c.remaining[static_cast<std::size_t>(c.nextSelected)];
    // A neighbour without pictures empties the file list but offers nothing to show, so the
    // current picture is still the one from the moved folder and nothing is repainted.
    if (nextName == "empty") {
        EXPECT_EQ(files.rowCount(), 0);
        EXPECT_EQ(browser.CurrentPicture(), pictureBefore);
        EXPECT_EQ(view.repaints, 0);
    } else {
        EXPECT_EQ(files.paths(), std::vector<std::string>{next + nextName + ".jpg"});
        EXPECT_EQ(browser.CurrentPicture(), next + nextName + ".jpg");
        EXPECT_EQ(view.repaints, 1);
    }
}

// In the last case A leaves row 0 and "empty" moves up into it, so the selection stays 0 while the
// file list drops to no rows. With a single folder there is no neighbour and the result is -1.
INSTANTIATE_TEST_SUITE_P(Rows, FolderRowTest,
                         ::testing::Values(FolderRowCase{"middle_row", {"A", "B", "C"}, 1, {"A", "C"}, 1},
                                           FolderRowCase{"last_row", {"A", "B", "C"}, 2, {"A", "B"}, 1},
                                           FolderRowCase{"only_row", {"A"}, 0, {}, -1},
                                           FolderRowCase{
                                               "next_folder_without_files", {"A", "empty"}, 0, {"empty"}, 0}),
                         [](const auto& testCase) { return std::string(testCase.param.label); });

TEST_F(TrashCommandsTest, EmptyFileListOffersTheCurrentPictureByName) {
    tree.writeFile("docs/A/x.jpg", "x");
    tree.makeFolder("docs/B");
    start();
    // Row 1 is docs/B, which has no files. Selecting it empties the file list but leaves x.jpg as
    // the current picture, the state this test needs.
    userSelectsFolder(1);
    ASSERT_EQ(files.rowCount(), 0);
    const std::string picture = tree.path("docs/A/x.jpg");
    ASSERT_EQ(browser.CurrentPicture(), picture);
    forgetHistory();

    prompt.answers = {platform::Answer::Yes};
    commands.MenuTrashFileClick();

    expectConfirmationOnly("x.jpg");
    // With no row to go by, the command must have taken the path from the current picture.
    EXPECT_TRUE(inTrash(picture));
    EXPECT_EQ(files.rowCount(), 0);
    EXPECT_EQ(files.selectedRow(), -1);
    EXPECT_TRUE(view.events.empty());
}

// After the only folder has gone, its files are still listed; Delete there
// offers one, and the move fails because it went with its folder.
TEST_F(TrashCommandsTest, FileGoneWithItsFolderFailsWithAMessage) {
    tree.writeFile("docs/A/x.jpg");
    start();
    prompt.answers = {platform::Answer::Yes};
    commands.MenuTrashFolderClick();
    // Confirms the starting point: the folder row is gone, while the file list was left alone by
    // the folder command.
    ASSERT_EQ(folders.rowCount(), 0);
    const std::vector<std::string> fileRows = files.paths();
    prompt.shown.clear();
    forgetHistory();

    prompt.answers = {platform::Answer::Yes};
    commands.MenuTrashFileClick();

    ASSERT_EQ(prompt.shown.size(), 2U);
    EXPECT_EQ(prompt.shown[0].text, "\"x.jpg\"" + Confirmation);
    EXPECT_TRUE(prompt.shown[1].text.starts_with("\"x.jpg\"" + Failure)) << prompt.shown[1].text;
    // Being longer than the fixed prefix shows that a reason was appended, without tying the test
    // to its wording.
    EXPECT_GT(prompt.shown[1].text.size(), ("\"x.jpg\"" + Failure).size());
    EXPECT_EQ(prompt.shown[1].caption, Title);
    EXPECT_EQ(kindOf(prompt.shown[1]), FailureBox);
    // A failed move must not remove the row, even though the file behind it no longer exists.
    EXPECT_EQ(files.paths(), fileRows);
    EXPECT_EQ(files.selectedRow(), 0);
    EXPECT_TRUE(view.events.empty());
}

TEST_F(TrashCommandsTest, FolderWithVisibleSubfolderIsRefused) {
    tree.makeFolder("docs/A/sub");
    tree.writeFile("docs/A/a.jpg");
    tree.makeFolder("docs/B");
    tree.writeFile("docs/B/b.jpg");
    start();
    // Made after the scan: the guard asks the disk, not the row's flag.
    tree.makeFolder("docs/B/later");
    // Shows that the row for docs/B was filled before "later" existed, so a refusal for row 1
    // cannot come from the list's own data.
    ASSERT_EQ(folders.rowFlag(1), 0);

    for (int row : {0, 1}) {
        SCOPED_TRACE(row);
        userSelectsFolder(row);
        // Snapshots are taken after the selection, since selecting a folder itself changes the
        // file list and the picture.
        const std::vector<std::string> folderRows = folders.paths();
        const std::vector<std::string> fileRows = files.paths();
        const std::string picture = browser.CurrentPicture();
        prompt.shown.clear();
        forgetHistory();

        // No answer is scripted: the refusal has to come before any question, and a question would
        // fail the test inside ScriptedPrompt.
        commands.MenuTrashFolderClick();

        ASSERT_EQ(prompt.shown.size(), 1U);
        EXPECT_EQ(prompt.shown[0].text, Refusal);
        EXPECT_EQ(prompt.shown[0].caption, Title);
        EXPECT_EQ(kindOf(prompt.shown[0]), NoticeBox);
        EXPECT_TRUE(std::filesystem::is_directory(folders.rowPath(row)));
        EXPECT_EQ(folders.paths(), folderRows);
        EXPECT_EQ(folders.selectedRow(), row);
        EXPECT_EQ(files.paths(), fileRows);
        EXPECT_EQ(browser.CurrentPicture(), picture);
        EXPECT_TRUE(view.events.empty());
    }
}

// Another program changes the item while its question is open. Yes moves it
// only when the path still holds the very item asked about, and a folder
// still has no visible subfolder; otherwise nothing moves, the lists stay as
// they were, and one message tells why.
struct ChangeCase {
    // Moved expects the question and nothing more. Changed and Refused both expect a second box of
    // the notice kind and differ in its text: the first names the item, the second is the fixed
    // refusal.
    enum class Outcome { Moved, Changed, Refused };

    const char* label;
    bool folder;  // the folder command on docs/A, else the file command on docs/A/x.jpg
    // What the other program does, under docs/A; gives what of it must
    // still be on the disk afterwards when nothing moved.
    std::function<std::string(test::TempTree&)> whileAsking;
    Outcome outcome;
};

void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.label; }

class ChangedWhileAskedTest : public TrashCommandsTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangedWhileAskedTest, OnlyTheItemAskedAboutMoves) {
    const ChangeCase& c = GetParam();
    tree.writeFile("docs/A/x.jpg", "x");
    tree.writeFile("docs/A/y.jpg", "y");
    tree.writeFile("docs/B/b.jpg", "b");
    start();
    // Without a trailing delimiter even for the folder, because this is also the path looked up in
    // the trash.
    const std::string item = tree.path(c.folder ? "docs/A" : "docs/A/x.jpg");
    const std::string name = c.folder ? "A" : "x.jpg";
    const std::vector<std::string> folderRows = folders.paths();
    const std::vector<std::string> fileRows = files.paths();
    const std::string picture = browser.CurrentPicture();
    forgetHistory();

    std::string witness;
    // Runs inside the command call below, after the question has been recorded and before Yes is
    // returned. The lambda captures locals by reference, which is sound because the command
    // finishes within this test body.
    prompt.whileAsking = [&] { witness = c.whileAsking(tree); };
    prompt.answers = {platform::Answer::Yes};
    if (c.folder)
        commands.MenuTrashFolderClick();
    else
        commands.MenuTrashFileClick();

    ASSERT_FALSE(prompt.shown.empty());
    EXPECT_EQ(prompt.shown[0].text, "\"" + name + "\"" + Confirmation);
    // For a move it is enough that the item went; the neighbour selection is covered by the row
    // tests above.
    if (c.outcome == ChangeCase::Outcome::Moved) {
        EXPECT_EQ(prompt.shown.size(), 1U);
        EXPECT_FALSE(test::pathExists(item));
        EXPECT_TRUE(inTrash(item));
        return;
    }
    ASSERT_EQ(prompt.shown.size(), 2U);
    EXPECT_EQ(prompt.shown[1].text,
              c.outcome == ChangeCase::Outcome::Changed ? "\"" + name + "\"" + ChangedSuffix : Refusal);
    EXPECT_EQ(prompt.shown[1].caption, Title);
    EXPECT_EQ(kindOf(prompt.shown[1]), NoticeBox);
    EXPECT_TRUE(home.itemsFrom(item).empty()) << "moved after all";
    // An empty witness means the change left nothing to look for, as when the file was simply
    // removed.
    if (!witness.empty()) {
        EXPECT_TRUE(test::pathExists(tree.path(witness))) << witness;
    }
    EXPECT_EQ(folders.paths(), folderRows);
    EXPECT_EQ(folders.selectedRow(), 0);
    EXPECT_EQ(files.paths(), fileRows);
    EXPECT_EQ(files.selectedRow(), 0);
    // Holds even where x.jpg has been removed or replaced: a cancelled move leaves the browser's
    // state alone and does not try to catch up with the disk.
    EXPECT_EQ(browser.CurrentPicture(), picture);
    EXPECT_TRUE(view.events.empty());
    expectNoRescan();
}

// Puts a new item at `relative` in place of the one there: the new one is
// made beside it first, so it cannot take the old one's inode number.
void replaceWith(test::TempTree& tree, const std::string& relative,
                 const std::function<void(const std::string&)>& make) {
    // A sibling name keeps both paths in one parent folder, so the final rename stays within one
    // filesystem.
    const std::string fresh = tree.path(relative + ".new");
    make(fresh);
    // The old item must go first, since rename() cannot put a folder over a file or over a folder
    // that still has contents.
    std::filesystem::remove_all(tree.path(relative));
    ASSERT_EQ(::rename(fresh.c_str(), tree.path(relative).c_str()), 0);
}

using Outcome = ChangeCase::Outcome;

// What counts is whether it is the same item, not whether it is unaltered. New contents in the
// same file, or new entries in the same folder, still move, although adding entries changes a
// folder's modification time. A new item under the old name does not move.
INSTANTIATE_TEST_SUITE_P(
    Changes, ChangedWhileAskedTest,
    ::testing::Values(
        ChangeCase{"file_replaced_by_a_folder_with_subfolders", false,
                   [](test::TempTree& disk) {
                       // Moving by path alone would take a whole folder tree here after the user
                       // had agreed to one picture. The witness is the innermost folder, so a
                       // partial move would show as well.
                       replaceWith(disk, "docs/A/x.jpg", [](const std::string& p) {
                           std::filesystem::create_directories(p + "/sub/inner");
                       });
                       return std::string("docs/A/x.jpg/sub/inner");
                   },
                   Outcome::Changed},
        ChangeCase{"file_replaced_by_another_file", false,
                   [](test::TempTree& disk) {
                       replaceWith(disk, "docs/A/x.jpg",
                                   [](const std::string& p) { std::ofstream(p) << "other"; });
                       return std::string("docs/A/x.jpg");
                   },
                   Outcome::Changed},
        // The new file may well get the removed one's inode number.
        ChangeCase{"file_removed_and_another_written_in_its_place", false,
                   [](test::TempTree& disk) {
                       // Since the inode number may repeat, this case fails any check that
                       // compares nothing but that number.
                       std::filesystem::remove(disk.path("docs/A/x.jpg"));
                       disk.writeFile("docs/A/x.jpg", "other");
                       return std::string("docs/A/x.jpg");
                   },
                   Outcome::Changed},
        ChangeCase{"file_removed", false,
                   [](test::TempTree& disk) {
                       std::filesystem::remove(disk.path("docs/A/x.jpg"));
                       return std::string();
                   },
                   Outcome::Changed},
        ChangeCase{"folder_given_a_subfolder", true,
                   [](test::TempTree& disk) {
                       // The folder itself is still the one asked about, so the answer is the
                       // refusal and not the notice of a change. The guard must therefore look
                       // again after Yes.
                       disk.makeFolder("docs/A/new");
                       return std::string("docs/A/new");
                   },
                   Outcome::Refused},
        ChangeCase{"folder_replaced_by_another_folder", true,
                   [](test::TempTree& disk) {
                       replaceWith(disk, "docs/A",
                                   [](const std::string& p) { std::filesystem::create_directories(p); });
                       return std::string("docs/A");
                   },
                   Outcome::Changed},
        ChangeCase{"unchanged_file", false, [](test::TempTree&) { return std::string(); }, Outcome::Moved},
        ChangeCase{"file_rewritten_in_place", false,
                   [](test::TempTree& disk) {
                       disk.writeFile("docs/A/x.jpg", "rewritten");
                       return std::string();
                   },
                   Outcome::Moved},
        ChangeCase{"unchanged_folder", true, [](test::TempTree&) { return std::string(); }, Outcome::Moved},
        ChangeCase{"folder_given_a_file_and_a_hidden_subfolder", true,
                   [](test::TempTree& disk) {
                       // A visible file and a hidden subfolder are both allowed, so this case
                       // separates the rule against visible subfolders from a rule against any
                       // change.
                       disk.writeFile("docs/A/z.jpg");
                       disk.makeFolder("docs/A/.thumbnails");
                       return std::string();
                   },
                   Outcome::Moved}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

TEST_F(TrashCommandsTest, FolderWhoseOnlySubfoldersAreHiddenGoesWhole) {
    tree.writeFile("docs/A/.thumbnails/a.png", "thumb");
    tree.writeFile("docs/A/a.jpg", "a");
    tree.makeFolder("docs/B");
    start();

    prompt.answers = {platform::Answer::Yes};
    commands.MenuTrashFolderClick();

    expectConfirmationOnly("A");
    const auto items = home.itemsFrom(tree.path("docs/A"));
    ASSERT_EQ(items.size(), 1U);
    // The trashed item is the folder itself, so its contents are read below it. Finding the hidden
    // subfolder's file proves the whole tree went along.
    EXPECT_EQ(test::readWholeFile(items[0].file + "/.thumbnails/a.png"), "thumb");
    EXPECT_EQ(test::readWholeFile(items[0].file + "/a.jpg"), "a");
    EXPECT_EQ(folders.paths(), std::vector<std::string>{tree.path("docs/B/")});
}

TEST_F(TrashCommandsTest, AnsweringNoChangesNothing) {
    tree.writeFile("docs/A/a.jpg");
    tree.writeFile("docs/A/b.jpg");
    tree.makeFolder("docs/B");
    start();
    forgetHistory();

    // One No for each command. The first must leave the scene intact, or the folder question that
    // follows would be asked over a changed list.
    prompt.answers = {platform::Answer::No, platform::Answer::No};
    commands.MenuTrashFileClick();
    commands.MenuTrashFolderClick();

    ASSERT_EQ(prompt.shown.size(), 2U);
    EXPECT_EQ(prompt.shown[0].text, "\"a.jpg\"" + Confirmation);
    EXPECT_EQ(prompt.shown[1].text, "\"A\"" + Confirmation);
    EXPECT_TRUE(test::pathExists(tree.path("docs/A/a.jpg")));
    EXPECT_EQ(folders.rowCount(), 2);
    EXPECT_EQ(folders.selectedRow(), 0);
    EXPECT_EQ(files.rowCount(), 2);
    EXPECT_EQ(files.selectedRow(), 0);
    EXPECT_TRUE(home.itemsFrom(tree.path("docs/A/a.jpg")).empty());
    EXPECT_TRUE(home.itemsFrom(tree.path("docs/A")).empty());
    EXPECT_TRUE(view.events.empty());
}

// Whatever cannot go to a trash stays on the disk and in the list, and the
// user is told which item and why.
class TrashFailureTest : public TrashCommandsTest {
protected:
    // Expects docs/A/`name` to be on the disk already, to hold "keep" and to be listed first, and
    // start() not to have been called yet. `reasonPart` is matched anywhere in the message.
    void expectKeptWithMessage(const std::string& name, const std::string& reasonPart) {
        start();
        const std::string path = tree.path("docs/A/" + name);
        ASSERT_EQ(browser.CurrentPicture(), path);
        const std::vector<std::string> rows = files.paths();
        forgetHistory();

        prompt.answers = {platform::Answer::Yes};
        commands.MenuTrashFileClick();

        EXPECT_EQ(test::readWholeFile(path), "keep");
        EXPECT_TRUE(home.itemsFrom(path).empty());
        EXPECT_EQ(files.paths(), rows);
        EXPECT_EQ(files.selectedRow(), 0);
        EXPECT_EQ(browser.CurrentPicture(), path);
        EXPECT_TRUE(view.events.empty());
        ASSERT_EQ(prompt.shown.size(), 2U);
        const std::string expectedStart = "\"" + name + "\"" + Failure;
        EXPECT_TRUE(prompt.shown[1].text.starts_with(expectedStart)) << prompt.shown[1].text;
        EXPECT_NE(prompt.shown[1].text.find(reasonPart), std::string::npos) << prompt.shown[1].text;
        EXPECT_EQ(prompt.shown[1].caption, Title);
        EXPECT_EQ(kindOf(prompt.shown[1]), FailureBox);
    }
};

TEST_F(TrashFailureTest, FileOnAMountWithoutTrashStays) {
    // Mounted before the files are written, so that they land on the tmpfs and not in the folder
    // beneath it. The object must live to the end of the test for the mount to stay in place.
    test::PrivateMount tmpfs(test::PrivateMount::Kind::Tmpfs, tree.makeFolder("docs/A"));
    if (!tmpfs.mounted()) GTEST_SKIP() << "no private tmpfs here: " << tmpfs.error();
    tree.writeFile("docs/A/x.jpg", "keep");
    // A second picture gives the selection somewhere to go, so a row removed by mistake would
    // show.
    tree.writeFile("docs/A/y.jpg", "keep");
    expectKeptWithMessage("x.jpg", "not supported");
}

TEST_F(TrashFailureTest, FileWhoseNameIsTooLongForTheTrashStays) {
    // 248 + 4 gives 252 bytes, which fits the usual limit of 255 for a file name. The trash also
    // needs an info file named after the item with ".trashinfo" added, and 252 + 10 = 262 does not
    // fit.
    const std::string name = std::string(248, 'n') + ".jpg";
    tree.writeFile("docs/A/" + name, "keep");
    expectKeptWithMessage(name, "too long");
}

TEST_F(TrashCommandsTest, TrashPathOfNothingShowsNothing) {
    // Neither path has a last component that a question could name, so the call returns false
    // without opening a box.
    for (const char* path : {"", "/"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(commands.TrashPath(path));
    }
    EXPECT_TRUE(prompt.shown.empty());
}

// start() is not called: TrashPath() works from the path it is given, without needing any row in
// the lists. The delimiter must be dropped before the name is taken, or the question would name
// nothing.
TEST_F(TrashCommandsTest, TrashPathTakesAFolderWithItsDelimiter) {
    tree.writeFile("docs/A/a.jpg");
    prompt.answers = {platform::Answer::Yes};
    EXPECT_TRUE(commands.TrashPath(tree.path("docs/A/")));
    expectConfirmationOnly("A");
    EXPECT_TRUE(inTrash(tree.path("docs/A")));
}

struct QuotedCase {
    std::string text;
    std::string quoted;
};

// The brackets keep the empty text visible in the output.
void PrintTo(const QuotedCase& c, std::ostream* out) { *out << "[" << c.text << "]"; }

class QuotedNameTest : public ::testing::TestWithParam<QuotedCase> {};

TEST_P(QuotedNameTest, QuotesAndDoublesInnerQuotes) {
    EXPECT_EQ(QuotedName(GetParam().text), GetParam().quoted);
}

// Inner quotes are doubled and one is added at each end, so a lone quote becomes four characters:
// two outer and two for the one inside. Empty text stays empty and does not become a pair of
// quotes.
INSTANTIATE_TEST_SUITE_P(Names, QuotedNameTest,
                         ::testing::Values(QuotedCase{"sample.jpg", "\"sample.jpg\""}, QuotedCase{"", ""},
                                           QuotedCase{"say \"hi\"", "\"say \"\"hi\"\"\""},
                                           QuotedCase{"\"", "\"\"\"\""},
                                           QuotedCase{"写真 1.jpg", "\"写真 1.jpg\""}));

}  // namespace
}  // namespace sorvane
