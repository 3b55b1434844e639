// The shared browser and trash commands over the Windows platform: real
// folders, the real Recycle Bin; only the answers to the message boxes are
// scripted.
#include <algorithm>
#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "browser/Browser.h"
#include "browser/TrashCommands.h"
#include "platform/Collator.h"
#include "platform/FileSystem.h"
#include "platform/MessagePrompt.h"
#include "platform/RecycleBin.h"
#include "tests/support/MemoryRowList.h"
#include "tests/support/RecordingView.h"
#include "tests/windows/RecycleBinItems.h"
#include "tests/windows/WindowsTempTree.h"

namespace sorvane {
namespace {

using platform::Answer;

// Stands in for the message boxes: it records each message and answers questions from a queue
// filled by the test.
class ScriptedPrompt final : public platform::MessagePrompt {
public:
    Answer Show(const platform::Message& message) override {
        shown.push_back(message);
        // A box without Yes and No has nothing to decide, so it gets Ok and uses up no scripted
        // answer.
        if (message.buttons != platform::Message::Buttons::YesNo) return Answer::Ok;
        // A question the test did not foresee is recorded as a failure and answered No, so the
        // command is not told to go ahead.
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << message.text;
            return Answer::No;
        }
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<Answer> answers;
    std::vector<platform::Message> shown;
};

// Looks for an exact name. The callers put the tree's token in it, so items already in the bin
// from elsewhere do not match.
bool inRecycleBin(const std::string& name) {
    const std::vector<std::string> names = test::recycleBinNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Names of a folder of pictures, each made unique to the run by the tree.
struct FolderCase {
    const char* label;
    std::vector<std::string> names;  // in the user's order
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.label; }

// Members are constructed in the order they are declared: the lists and the view come before the
// browser that is given them, and the browser and the prompt before the commands.
class WindowsTrashCommands : public ::testing::TestWithParam<FolderCase> {
protected:
    test::WindowsTempTree tree;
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
    TrashCommands commands{browser, prompt, platform::nativeRecycleBin(), "Sorvane"};
};

// Delete, Yes, and the next picture is the current one; the moved one is
// in the Recycle Bin under its own name.
TEST_P(WindowsTrashCommands, MoveThePictureAndSelectTheNext) {
    const std::vector<std::string>& names = GetParam().names;
    std::vector<std::string> unique;
    // The same prefix on every name makes it unique to the run and leaves the order among the
    // names as it was.
    for (const std::string& name : names) unique.push_back(tree.token() + " " + name);
    for (const std::string& name : unique) tree.writeFile("docs\\album\\" + name, name);
    // The files must exist before Start. "docs" holds the one folder "album", whose first picture
    // is current afterwards without a click, as the checks below expect.
    browser.Start(tree.path("docs"));
    ASSERT_EQ(files.rowCount(), static_cast<int>(names.size()));
    ASSERT_EQ(browser.CurrentPicture(), tree.path("docs\\album\\" + unique[0]));

    // The first click gets No and must change nothing; the second gets Yes and moves the picture.
    prompt.answers = {Answer::No, Answer::Yes};
    commands.MenuTrashFileClick();
    EXPECT_TRUE(test::pathExists(tree.path("docs\\album\\" + unique[0])));
    EXPECT_EQ(files.rowCount(), static_cast<int>(names.size()));

    commands.MenuTrashFileClick();
    // Two questions, one for each click; checked with ASSERT because shown[1] is read next.
    ASSERT_EQ(prompt.shown.size(), 2U);
    EXPECT_EQ(prompt.shown[1].text, "\"" + unique[0] + "\"をゴミ箱に移しますか？");
    EXPECT_FALSE(test::pathExists(tree.path("docs\\album\\" + unique[0])));
    EXPECT_TRUE(inRecycleBin(unique[0]));
    ASSERT_EQ(files.rowCount(), static_cast<int>(names.size()) - 1);
    // The selection stays at row 0, which now holds what was the second picture, so the current
    // picture becomes unique[1].
    EXPECT_EQ(files.selectedRow(), 0);
    EXPECT_EQ(browser.CurrentPicture(), tree.path("docs\\album\\" + unique[1]));
}

// The names are listed in the order the collator gives them, since the test takes unique[0] for
// the first row: img10.jpg therefore stands before img9.jpg. Each case needs at least two names,
// as unique[1] is read after the move.
INSTANTIATE_TEST_SUITE_P(Folders, WindowsTrashCommands,
                         ::testing::Values(FolderCase{"ascii", {"img10.jpg", "img9.jpg"}},
                                           FolderCase{"japanese", {"写真1.jpg", "写真2.jpg"}},
                                           FolderCase{"non-BMP", {"😀.png", "😁.png", "😂.png"}}));

TEST(WindowsTrashCommandsGuard, RefusesAFolderWithASubfolderAndMovesOneWithOnlyHiddenOnes) {
    test::WindowsTempTree tree;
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
    TrashCommands commands{browser, prompt, platform::nativeRecycleBin(), "Sorvane"};

    const std::string full = tree.token() + " 表";        // with a subfolder
    const std::string hiddenOnly = tree.token() + " 裏";  // whose only subfolder is hidden
    tree.makeFolder("docs\\" + full + "\\sub");
    tree.makeFolder("docs\\" + hiddenOnly + "\\.thumbs");
    test::WindowsTempTree::addAttributes(tree.path("docs\\" + hiddenOnly + "\\.thumbs"),
                                         FILE_ATTRIBUTE_HIDDEN);
    // The subfolders and the hidden bit are in place before the browser starts. Both folders are
    // listed, and the one with the visible subfolder comes first and is selected.
    browser.Start(tree.path("docs"));
    ASSERT_EQ(folders.rowCount(), 2);
    ASSERT_EQ(browser.SelectedFolder(), tree.path("docs\\" + full + "\\"));

    // No answers are scripted yet, so a Yes/No question here would fail the test. The refusal is a
    // single box with an Ok button, and the folder stays on disk and in the list.
    commands.MenuTrashFolderClick();
    ASSERT_EQ(prompt.shown.size(), 1U);
    EXPECT_EQ(prompt.shown[0].buttons, platform::Message::Buttons::Ok);
    EXPECT_TRUE(test::pathExists(tree.path("docs\\" + full)));
    EXPECT_EQ(folders.rowCount(), 2);

    // userSelects changes the row in the list; the click that follows is what tells the browser
    // about it.
    folders.userSelects(1);
    browser.ListFolderClick();
    prompt.answers = {Answer::Yes};
    commands.MenuTrashFolderClick();
    // The hidden .thumbs does not hold the folder back, and it goes along with its parent.
    EXPECT_FALSE(test::pathExists(tree.path("docs\\" + hiddenOnly)));
    EXPECT_TRUE(inRecycleBin(hiddenOnly));
    EXPECT_EQ(folders.rowCount(), 1);
    // The removed row was the last one, so no next row can take its place and the selection falls
    // back to row 0, the folder refused earlier.
    EXPECT_EQ(folders.selectedRow(), 0);
    EXPECT_EQ(browser.SelectedFolder(), tree.path("docs\\" + full + "\\"));
}

}  // namespace
}  // namespace sorvane
