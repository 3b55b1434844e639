#include "display/core/AssociatedProgram.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/stat.h>

#include <QTest>

#include <gtest/gtest.h>

#include "tests/display/TestPictures.h"
#include "tests/support/TempTree.h"
#include "tests/support/WaitingFifoWriter.h"

namespace sorvane {
namespace {

// A desktop of its own: the default application for image/jpeg and the
// one for shell scripts and desktop entries are test programs that note
// the path they were given, one line each, in their own log.
// GIO reads the desktop's folders once per process, so one desktop serves
// every test of the program (also under --gtest_repeat).
const test::TempTree& testDesktop() {
    static const test::TempTree* desktop = [] {
        static test::TempTree tree;
        tree.makeFolder("data/applications");
        tree.makeFolder("empty");
        for (const char* role : {"viewer", "runner"}) {
            const std::string script = tree.writeFile(
                std::string(role) + ".sh", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" +
                                               tree.path(std::string(role) + ".log") + "'\npwd -P >> '" +
                                               tree.path(std::string(role) + ".folder") + "'\n");
            ::chmod(script.c_str(), 0700);
        }
        tree.writeFile("data/applications/test-viewer.desktop",
                       "[Desktop Entry]\nType=Application\nName=Viewer\nExec=" + tree.path("viewer.sh") +
                           " %f\nMimeType=image/jpeg;image/png;\n");
        tree.writeFile("data/applications/test-runner.desktop",
                       "[Desktop Entry]\nType=Application\nName=Runner\nExec=" + tree.path("runner.sh") +
                           " %f\nMimeType=application/x-shellscript;application/x-desktop;text/plain;\n");
        tree.writeFile(
            "config/mimeapps.list",
            "[Default Applications]\nimage/jpeg=test-viewer.desktop\nimage/png=test-viewer.desktop\n"
            "application/x-shellscript=test-runner.desktop\napplication/x-desktop=test-runner.desktop\n"
            "text/plain=test-runner.desktop\n");
        ::setenv("XDG_DATA_HOME", tree.path("data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", tree.path("config").c_str(), 1);
        ::setenv("XDG_DATA_DIRS", tree.path("empty").c_str(), 1);
        ::setenv("XDG_CONFIG_DIRS", tree.path("empty").c_str(), 1);
        return &tree;
    }();
    return *desktop;
}

// A desktop of its own: the default application for pictures and the one
// for shell scripts, desktop entries and text are test programs that note
// the path they were given, one line each, in their own log.
class AssociatedProgramTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* role : {"viewer", "runner"}) {
            std::remove(logPath(role).c_str());
            std::remove(testDesktop().path(std::string(role) + ".folder").c_str());
        }
    }

    static std::string logPath(const char* role) { return testDesktop().path(std::string(role) + ".log"); }
    static std::string log(const char* role) { return test::readWholeFile(logPath(role)); }
    static bool logged(const char* role) { return test::pathExists(logPath(role)); }

    test::TempTree tree;
};

// A JPEG named like a script and an option goes to the picture viewer, its
// name passed through untouched. A text file named like a picture, an SVG
// and a missing file start nothing; they are tried first, so that a launch
// of theirs would be in a log before the picture's.
TEST_F(AssociatedProgramTest, ChosenByContentAndHandedOverByPath) {
    OpenInAssociatedProgram(tree.writeFile("notes.jpg", "plain text\n"));
    OpenInAssociatedProgram(tree.writeFile("drawing.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>"));
    OpenInAssociatedProgram(tree.path("missing.jpg"));
    OpenInAssociatedProgram("");

    const std::string picture = tree.writeFile("-n 'it''s $HOME'; run.sh",
                                               test::encodeImage(test::solidImage(8, 8, Qt::red), "jpeg"));
    OpenInAssociatedProgram(picture);
    ASSERT_TRUE(QTest::qWaitFor([] { return logged("viewer"); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return log("viewer") == picture + "\n"; }, 10000)) << log("viewer");
    EXPECT_FALSE(logged("runner"));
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return log("viewer") == picture + "\n"; }, 10000)) << log("viewer");
}

// The program starts in the picture's folder, whatever the folder of this
// one.
TEST_F(AssociatedProgramTest, StartsInThePicturesFolder) {
    const std::string folder = tree.makeFolder("holiday photos");
    const std::string picture = tree.writeFile("holiday photos/beach.jpg",
                                               test::encodeImage(test::solidImage(8, 8, Qt::red), "jpeg"));
    OpenInAssociatedProgram(picture);
    const std::string started = testDesktop().path("viewer.folder");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !test::readWholeFile(started).empty(); }, 10000));
    char* real = ::realpath(folder.c_str(), nullptr);
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(test::readWholeFile(started), std::string(real) + "\n");
    std::free(real);
}

TEST_F(AssociatedProgramTest, DesktopEntryNamedPictureOpensAsPicture) {
    const std::string picture =
        tree.writeFile("launcher.desktop", test::encodeImage(test::solidImage(8, 8, Qt::red), "png"));
    OpenInAssociatedProgram(picture);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return logged("viewer") && log("viewer").find(picture) != std::string::npos; }, 10000));
    EXPECT_FALSE(logged("runner"));
}

}  // namespace
}  // namespace sorvane
