// The main window started on a folder or a file of the command line, on
// real folders.
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include "display/PreviewPaintBox.h"
#include "tests/display/SettledPane.h"
#include "tests/display/TestPictures.h"
#include "tests/support/TempTree.h"
#include "ui/Main.h"

namespace sorvane {
namespace {

// The selection that the window starts with, relative to the tree's root.
struct StartCase {
    const char* name;
    StartItem item;  // relative to the root
    std::string currentFolder;
    std::string selectedFolder;
    std::string picture;
    QRgb preview;  // the colour of the picture shown
    bool fileListTakesTheKeys;
};

void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }

//   a/ (x.png green)   card/ (blue.png, red.png)   my card \xff/ (other.png blue, photo \xe9.png red)
//   z/ (z.png green)   .hidden/ (h.png red)        card/inner/ (i.png green)
class StartWindowTest : public testing::TestWithParam<StartCase> {
protected:
    StartWindowTest() {
        for (const auto& [file, colour] : {std::pair{"a/x.png", Qt::green},
                                           {"card/blue.png", Qt::blue},
                                           {"card/red.png", Qt::red},
                                           {"card/inner/i.png", Qt::green},
                                           {"my card \xff/other.png", Qt::blue},
                                           {"my card \xff/photo \xe9.png", Qt::red},
                                           {"z/z.png", Qt::green},
                                           {".hidden/h.png", Qt::red}})
            tree.writeFile(file, test::encodeImage(test::solidImage(40, 40, colour), "png"));
    }

    [[nodiscard]] std::string under(const std::string& relative) const {
        return relative.empty() ? relative : tree.root() + "/" + relative;
    }

    test::TempTree tree;
};

TEST_P(StartWindowTest, SelectsTheFolderAndTheFileInTheListsAndShowsThePicture) {
    const StartCase& c = GetParam();
    TForm1 form(nullptr, StartItem{under(c.item.folder), under(c.item.file)});
    form.CreateViewer();
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    const Browser& browser = form.browser();
    EXPECT_EQ(browser.CurrentFolder(), tree.root() + "/" + c.currentFolder);
    EXPECT_EQ(browser.SelectedFolder(), under(c.selectedFolder));
    EXPECT_EQ(browser.CurrentPicture(), under(c.picture));
    // The lists show the same selection, and the caption names the folder
    // (for display: bytes that are no text show as replacement marks).
    ASSERT_GE(form.ListFolder->selectedRow(), 0);
    EXPECT_EQ(form.ListFolder->rowPath(form.ListFolder->selectedRow()), under(c.selectedFolder));
    ASSERT_GE(form.ListFile->selectedRow(), 0);
    EXPECT_EQ(form.ListFile->rowPath(form.ListFile->selectedRow()), under(c.picture));
    EXPECT_EQ(form.windowTitle(), QFile::decodeName(QByteArray::fromStdString(under(c.selectedFolder))));
    const QImage pane = test::settledPane(*form.PaintBox);
    EXPECT_EQ(pane.pixel(0, 0), c.preview);
    // Down and Delete then act on the pictures when a picture was asked for.
    EXPECT_EQ(QApplication::focusWidget(), c.fileListTakesTheKeys ? static_cast<QWidget*>(form.ListFile)
                                                                  : static_cast<QWidget*>(form.ListFolder));
}

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kBlue = qRgb(0, 0, 255);
constexpr bool kFileList = true;
constexpr bool kFolderList = false;

INSTANTIATE_TEST_SUITE_P(
    Items, StartWindowTest,
    testing::Values(
        StartCase{"Folder", {"card", ""}, "", "card/", "card/blue.png", kBlue, kFolderList},
        StartCase{"FolderWithTrailingSlash", {"card/", ""}, "", "card/", "card/blue.png", kBlue, kFolderList},
        StartCase{"File", {"card", "card/red.png"}, "", "card/", "card/red.png", kRed, kFileList},
        StartCase{"FolderInAFolder",
                  {"card/inner", ""},
                  "card/",
                  "card/inner/",
                  "card/inner/i.png",
                  kGreen,
                  kFolderList},
        StartCase{"BlanksAndBytesThatAreNoUtf8",
                  {"my card \xff", "my card \xff/photo \xe9.png"},
                  "",
                  "my card \xff/",
                  "my card \xff/photo \xe9.png",
                  kRed,
                  kFileList},
        // Not listed, so the parent opens as it would without it.
        StartCase{"HiddenFolderLeavesTheParentsFirstFolder",
                  {".hidden", ".hidden/h.png"},
                  "",
                  "a/",
                  "a/x.png",
                  kGreen,
                  kFolderList},
        StartCase{"FileNoLongerThereLeavesItsFoldersFirstFile",
                  {"card", "card/gone.png"},
                  "",
                  "card/",
                  "card/blue.png",
                  kBlue,
                  kFolderList}),
    [](const testing::TestParamInfo<StartCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace sorvane
