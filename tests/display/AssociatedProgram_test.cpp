#include "display/core/AssociatedProgram.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "tests/display/DngFile.h"
#include "tests/display/TestPictures.h"
#include "tests/display/ToolPictures.h"
#include "tests/support/LaunchedPrograms.h"
#include "tests/support/PrivateHome.h"
#include "tests/support/TempTree.h"
#include "tests/support/WaitingFifoWriter.h"

namespace sorvane {
namespace {

// A desktop of its own: the default application for pictures and the one
// for shell scripts, desktop entries and text are test programs that note
// the path they were given, one line each, and the folder they started in.
// GIO reads the desktop's folders once per process, so one desktop serves
// every test of the program (also under --gtest_repeat).
struct TestDesktop {
    test::LaunchedPrograms launched;
    test::RecordingApplication viewer =
        test::PrivateHome::forProcess().addRecordingApplication("test-viewer", {"image/jpeg", "image/png"});
    test::RecordingApplication runner = test::PrivateHome::forProcess().addRecordingApplication(
        "test-runner", {"application/x-shellscript", "application/x-desktop", "text/plain"});
    // One program for each of the formats that codec libraries decode.
    test::RecordingApplication heifViewer =
        test::PrivateHome::forProcess().addRecordingApplication("test-heif-viewer", {"image/heif"});
    test::RecordingApplication avifViewer =
        test::PrivateHome::forProcess().addRecordingApplication("test-avif-viewer", {"image/avif"});
    test::RecordingApplication jxlViewer =
        test::PrivateHome::forProcess().addRecordingApplication("test-jxl-viewer", {"image/jxl"});
    test::RecordingApplication rawDeveloper =
        test::PrivateHome::forProcess().addRecordingApplication("test-raw-developer", {"image/x-adobe-dng"});
};

const TestDesktop& testDesktop() {
    static const TestDesktop desktop;
    return desktop;
}
const bool desktopIsSet = (testDesktop(), true);

class AssociatedProgramTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(desktopIsSet);
        viewer.clear();
        runner.clear();
    }

    // Waits for every program started so far to end, so that whatever a
    // wrong one would note is noted.
    static void waitForEveryStart() {
        ASSERT_TRUE(test::LaunchedPrograms::waitUntilAllEnded()) << "a started program never ended";
    }

    const test::RecordingApplication& viewer = testDesktop().viewer;
    const test::RecordingApplication& runner = testDesktop().runner;
    test::TempTree tree;
};

// A JPEG named like a script and an option goes to the picture viewer, its
// name passed through untouched. A text file named like a picture, an SVG
// and a missing file start nothing.
TEST_F(AssociatedProgramTest, ChosenByContentAndHandedOverByPath) {
    OpenInAssociatedProgram(tree.writeFile("notes.jpg", "plain text\n"));
    OpenInAssociatedProgram(tree.writeFile("drawing.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>"));
    OpenInAssociatedProgram(tree.path("missing.jpg"));
    OpenInAssociatedProgram("");

    const std::string picture = tree.writeFile("-n 'it''s $HOME'; run.sh",
                                               test::encodeImage(test::solidImage(8, 8, Qt::red), "jpeg"));
    OpenInAssociatedProgram(picture);
    waitForEveryStart();
    EXPECT_EQ(viewer.arguments(), picture + "\n");
    EXPECT_FALSE(runner.started()) << runner.arguments();
}

// F1's content check never opens a FIFO named like a picture: a writer
// waiting on it stays waiting, and nothing is started for it (the picture
// opened after it is the only one the viewer is given).
TEST_F(AssociatedProgramTest, FifoWithAWaitingWriterIsNeverOpened) {
    const std::string fifo = tree.makeFifo("fifo.jpg");
    const test::WaitingFifoWriter writer(fifo);
    ASSERT_TRUE(writer.waiting());
    OpenInAssociatedProgram(fifo);
    EXPECT_TRUE(writer.waiting()) << "the FIFO was opened";

    const std::string picture =
        tree.writeFile("red.jpg", test::encodeImage(test::solidImage(8, 8, Qt::red), "jpeg"));
    OpenInAssociatedProgram(picture);
    waitForEveryStart();
    EXPECT_EQ(viewer.arguments(), picture + "\n");
    EXPECT_FALSE(runner.started()) << runner.arguments();
}

// The program starts in the picture's folder, whatever the folder of this
// one.
TEST_F(AssociatedProgramTest, StartsInThePicturesFolder) {
    const std::string folder = tree.makeFolder("holiday photos");
    const std::string picture = tree.writeFile("holiday photos/beach.jpg",
                                               test::encodeImage(test::solidImage(8, 8, Qt::red), "jpeg"));
    OpenInAssociatedProgram(picture);
    waitForEveryStart();
    char* real = ::realpath(folder.c_str(), nullptr);
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(viewer.folders(), std::string(real) + "\n");
    std::free(real);
}

// Each format goes to the program for the content type of what decoded it,
// under a name that says another.
TEST_F(AssociatedProgramTest, EachCodecFormatGoesToTheProgramForItsContent) {
    const std::string png = test::encodeImage(test::halvesOf(16, 12, Qt::red, Qt::blue), "png");
    const std::string heic = tree.writeFile("a.jpg", test::encodeWithTool(test::heicLossless(), png));
    const std::string avif = tree.writeFile("b.jpg", test::encodeWithTool(test::avifLossless(), png));
    const std::string jxl = tree.writeFile("c.jpg", test::encodeWithTool(test::jxlLossless(), png));
    const std::string dng = tree.path("d.jpg");
    ASSERT_TRUE(test::writeDng(dng, test::DngContents{}));
    const TestDesktop& desktop = testDesktop();
    for (const auto* app :
         {&desktop.heifViewer, &desktop.avifViewer, &desktop.jxlViewer, &desktop.rawDeveloper})
        app->clear();

    for (const std::string& path : {heic, avif, jxl, dng}) OpenInAssociatedProgram(path);
    waitForEveryStart();
    EXPECT_EQ(desktop.heifViewer.arguments(), heic + "\n");
    EXPECT_EQ(desktop.avifViewer.arguments(), avif + "\n");
    EXPECT_EQ(desktop.jxlViewer.arguments(), jxl + "\n");
    EXPECT_EQ(desktop.rawDeveloper.arguments(), dng + "\n");
    EXPECT_FALSE(viewer.started()) << viewer.arguments();
}

TEST_F(AssociatedProgramTest, DesktopEntryNamedPictureOpensAsPicture) {
    const std::string picture =
        tree.writeFile("launcher.desktop", test::encodeImage(test::solidImage(8, 8, Qt::red), "png"));
    OpenInAssociatedProgram(picture);
    waitForEveryStart();
    EXPECT_EQ(viewer.arguments(), picture + "\n");
    EXPECT_FALSE(runner.started()) << runner.arguments();
}

}  // namespace
}  // namespace sorvane
