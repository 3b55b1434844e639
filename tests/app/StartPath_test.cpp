// The command line's path read against real folders.
#include "app/StartPath.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/TempTree.h"

namespace sorvane {
namespace {

// The tree's root with its links resolved, as the item names folders.
std::string resolved(const std::string& path) {
    // With a null buffer realpath allocates the result, which has to be released with free, hence
    // the deleter. A path that can't be resolved gives an empty string.
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : std::string();
}

//   root/card/a.png    root/card/my photo \xe9.png    root/\xff\xfe folder/ (b.jpg)
//   root/link.png -> card/a.png    root/cardlink -> card    root/fifo
struct Tree {
    // Must stay ahead of `root`, whose initialiser reads it. The folders exist as long as this
    // object does.
    test::TempTree tree;
    std::string root = resolved(tree.root());

    Tree() {
        tree.writeFile("card/a.png", "picture");
        tree.writeFile("card/my photo \xe9.png", "picture");
        tree.writeFile("\xff\xfe folder/b.jpg", "picture");
        // The first name is the target and the second the link. Targets are relative to the link's
        // own folder, here the root.
        tree.makeSymlink("card/a.png", "link.png");
        tree.makeSymlink("card", "cardlink");
        // Something that exists but is neither a folder nor a regular file. Opening it for reading
        // could block until a writer appears.
        tree.makeFifo("fifo");
    }
};

// The argument is a function because the root's path is known only once the test has built its
// tree, long after the table was filled.
struct StartCase {
    const char* name;
    // The argument, from the resolved root; a relative one is taken with
    // the working folder at the root.
    std::function<std::string(const std::string& root)> argument;
    // The expected item from the root (an empty folder: the root itself, an
    // empty file: none); nullopt for none at all.
    std::optional<StartItem> expected;
};

void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }

class StartPathTest : public testing::TestWithParam<StartCase> {};

TEST_P(StartPathTest, NamesTheFolderAndTheFileToShowFirst) {
    const StartCase& c = GetParam();
    Tree tree;
    // The working folder belongs to the whole process. It's set before the call so that relative
    // arguments such as "card" are looked up in this tree.
    ASSERT_EQ(::chdir(tree.root.c_str()), 0);
    const std::string argument = c.argument(tree.root);
    const std::optional<StartItem> item = StartItemFor(argument.c_str());
    // Done before the item is checked, so a failing ASSERT can't leave the process in a folder
    // that is about to be removed.
    ASSERT_EQ(::chdir("/"), 0);  // the tree goes with the test

    ASSERT_EQ(item.has_value(), c.expected.has_value());
    // The presence of both was just found equal, so from here on both hold a value.
    if (!item) return;
    const std::string& folder = c.expected->folder;
    const std::string& file = c.expected->file;
    // The comparison is exact: the folder must come back resolved and without a trailing slash.
    EXPECT_EQ(item->folder, folder.empty() ? tree.root : tree.root + "/" + folder);
    EXPECT_EQ(item->file, file.empty() ? file : tree.root + "/" + file);
}

// The lambda owns its copy of the text, so it stays valid in the table after this call has
// returned.
std::function<std::string(const std::string&)> absolute(std::string relative) {
    return [relative = std::move(relative)](const std::string& root) { return root + "/" + relative; };
}
// Ignores the root, so a relative path here works only through the working folder that the test
// sets.
std::function<std::string(const std::string&)> asGiven(std::string argument) {
    return [argument = std::move(argument)](const std::string&) { return argument; };
}

// Links are resolved in the folder but not in the file's own name: "cardlink/a.png" becomes
// "card/a.png", while "link.png" stays in the root under its own name instead of moving to "card".
// A file with a trailing slash names nothing, as a slash there demands a folder.
INSTANTIATE_TEST_SUITE_P(
    Arguments, StartPathTest,
    testing::Values(StartCase{"Folder", absolute("card"), StartItem{"card", ""}},
                    StartCase{"FolderWithTrailingSlash", absolute("card/"), StartItem{"card", ""}},
                    StartCase{"FolderSpeltWithDots", absolute("card/../card/."), StartItem{"card", ""}},
                    StartCase{"RelativeFolder", asGiven("card"), StartItem{"card", ""}},
                    StartCase{"LinkToAFolderIsThatFolder", absolute("cardlink"), StartItem{"card", ""}},
                    StartCase{"File", absolute("card/a.png"), StartItem{"card", "card/a.png"}},
                    StartCase{"RelativeFile", asGiven("card/a.png"), StartItem{"card", "card/a.png"}},
                    StartCase{"FileInTheWorkingFolder", asGiven("link.png"), StartItem{"", "link.png"}},
                    StartCase{"FileThroughALinkedFolder", absolute("cardlink/a.png"),
                              StartItem{"card", "card/a.png"}},
                    StartCase{"LinkToAFileKeepsItsName", absolute("link.png"), StartItem{"", "link.png"}},
                    StartCase{"BlanksAndBytesThatAreNoUtf8", absolute("card/my photo \xe9.png"),
                              StartItem{"card", "card/my photo \xe9.png"}},
                    StartCase{"FolderNamedInBytesThatAreNoUtf8", absolute("\xff\xfe folder/b.jpg"),
                              StartItem{"\xff\xfe folder", "\xff\xfe folder/b.jpg"}},
                    StartCase{"MissingPath", absolute("card/gone.png"), std::nullopt},
                    StartCase{"MissingFolder", absolute("gone/a.png"), std::nullopt},
                    StartCase{"FileWithTrailingSlash", absolute("card/a.png/"), std::nullopt},
                    StartCase{"Fifo", absolute("fifo"), std::nullopt},
                    StartCase{"TheShortcutsArgument", asGiven("/starup"), std::nullopt},
                    StartCase{"Empty", asGiven(""), std::nullopt},
                    StartCase{"AnOptionOfQt", asGiven("-platform"), std::nullopt}),
    [](const testing::TestParamInfo<StartCase>& param) { return std::string(param.param.name); });

// A null argument is what a program finds in argv[1] when it's started without arguments.
TEST(StartPath, NoArgumentNamesNothing) { EXPECT_FALSE(StartItemFor(nullptr).has_value()); }

// The root is the one folder whose name is its slash, so trimming a trailing slash must not leave
// an empty string.
TEST(StartPath, TheRootFolderIsItself) {
    const std::optional<StartItem> item = StartItemFor("/");
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(item->folder, "/");
    EXPECT_EQ(item->file, "");
}

}  // namespace
}  // namespace sorvane
