// Opening folders and files through the desktop's handlers: a desktop of
// its own, whose handler for folders and for text is a test program that
// notes the folder it was started in.
#include "platform/ShellOpen.h"

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>

#include <sys/stat.h>

#include <QTest>

#include <gtest/gtest.h>

#include "tests/support/TempTree.h"

namespace sorvane::platform {
namespace {

// GIO reads the desktop's folders once per process, so one desktop serves
// every test of the program (also under --gtest_repeat).
const test::TempTree& testDesktop() {
    static const test::TempTree* desktop = [] {
        static test::TempTree tree;
        tree.makeFolder("data/applications");
        tree.makeFolder("empty");
        const std::string script =
            tree.writeFile("opener.sh", "#!/bin/sh\npwd -P >> '" + tree.path("opener.folder") + "'\n");
        ::chmod(script.c_str(), 0700);
        tree.writeFile("data/applications/test-opener.desktop",
                       "[Desktop Entry]\nType=Application\nName=Opener\nExec=" + script +
                           " %f\nMimeType=inode/directory;text/plain;\n");
        tree.writeFile("config/mimeapps.list",
                       "[Default Applications]\ninode/directory=test-opener.desktop\n"
                       "text/plain=test-opener.desktop\n");
        ::setenv("XDG_DATA_HOME", tree.path("data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", tree.path("config").c_str(), 1);
        ::setenv("XDG_DATA_DIRS", tree.path("empty").c_str(), 1);
        ::setenv("XDG_CONFIG_DIRS", tree.path("empty").c_str(), 1);
        return &tree;
    }();
    return *desktop;
}

std::string realPath(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    std::string result = real != nullptr ? real : "";
    std::free(real);
    return result;
}

struct FolderCase {
    const char* name;
    const char* target;         // under the test's tree
    const char* startedFolder;  // the same
};

void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.name; }

class ShellOpenFolderTest : public testing::TestWithParam<FolderCase> {
protected:
    void SetUp() override {
        std::remove(started().c_str());
        tree.makeFolder("albums/2024 summer");
        tree.writeFile("notes/read me.txt", "plain text\n");
    }

    static std::string started() { return testDesktop().path("opener.folder"); }

    test::TempTree tree;
};

// The handler starts in the target's path up to its last '/', never where
// this program runs.
TEST_P(ShellOpenFolderTest, HandlerStartsInThePathPartOfTheTarget) {
    const FolderCase& c = GetParam();
    ShellOpen(tree.path(c.target));
    ASSERT_TRUE(QTest::qWaitFor([] { return !test::readWholeFile(started()).empty(); }, 10000))
        << "no handler started";
    EXPECT_EQ(test::readWholeFile(started()), realPath(tree.path(c.startedFolder)) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Targets, ShellOpenFolderTest,
    testing::Values(FolderCase{"FolderWithItsTrailingSlash", "albums/2024 summer/", "albums/2024 summer"},
                    FolderCase{"FolderWithoutTrailingSlash", "albums/2024 summer", "albums"},
                    FolderCase{"File", "notes/read me.txt", "notes"}),
    [](const testing::TestParamInfo<FolderCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace sorvane::platform
