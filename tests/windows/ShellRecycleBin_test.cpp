/*
 * Moves real files and folders to the Recycle Bin and checks both sides of the move: the path is
 * gone from its folder and the name is listed in the bin. The parameterised test runs once for
 * each item case, in a temporary tree of its own. A separate test passes paths that must be
 * refused and checks that the files beside them stay.
 */
#include <algorithm>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/RecycleBin.h"
#include "tests/windows/RecycleBinItems.h"
#include "tests/windows/WindowsTempTree.h"

// The real Recycle Bin: under Wine, the freedesktop trash of the home that
// the test run gives Wine.
namespace sorvane::platform {
namespace {

using test::WindowsTempTree;

bool inRecycleBin(const std::string& name) {
    const std::vector<std::string> names = test::recycleBinNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

struct ItemCase {
    const char* label;
    std::string name;  // after the tree's own token, so that it is new to the bin
    bool folder;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ItemCase.
void PrintTo(const ItemCase& c, std::ostream* os) { *os << c.label; }

class RecycledItems : public ::testing::TestWithParam<ItemCase> {};

TEST_P(RecycledItems, LeaveTheirFolderForTheRecycleBin) {
    const ItemCase& c = GetParam();
    WindowsTempTree tree;
    // The bin outlives the test, so a plain "photo.jpg" could match an older item; the token rules
    // that out.
    const std::string name = tree.token() + " " + c.name;
    std::string path;
    if (c.folder) {
        path = tree.makeFolder(name);
        tree.writeFile(name + "\\inside.jpg", "x");
        tree.makeFolder(name + "\\sub");
    } else {
        path = tree.writeFile(name, "picture");
    }
    // Must survive, which shows that the move took the named item alone.
    const std::string neighbour = tree.writeFile("neighbour.jpg");

    const TrashResult result = nativeRecycleBin().moveToTrash(path);
    EXPECT_EQ(result.code, 0) << result.reason;
    EXPECT_EQ(result.reason, "");
    EXPECT_FALSE(test::pathExists(path));
    EXPECT_TRUE(test::pathExists(neighbour));
    EXPECT_TRUE(inRecycleBin(name));
}

INSTANTIATE_TEST_SUITE_P(
    Items, RecycledItems,
    ::testing::Values(ItemCase{"ascii file", "photo.jpg", false},
                      ItemCase{"japanese file", "\xE5\x86\x99\xE7\x9C\x9F.jpg", false},
                      ItemCase{"hyou folder", "\xE8\xA1\xA8", true},
                      ItemCase{"non-BMP file", "\xF0\x9F\x98\x80\xF0\xA0\x80\x8B.png", false},
                      ItemCase{"folder with contents", "\xE3\x82\xA2\xE3\x83\xAB\xE3\x83\x90\xE3\x83\xA0",
                               true}));

TEST(RecycleBinRefusals, LeaveEverythingInPlaceAndSayWhy) {
    WindowsTempTree tree;
    const std::string a = tree.writeFile("a.jpg");
    const std::string b = tree.writeFile("b.jpg");
    // Taken as patterns, "?.jpg" would match a.jpg and b.jpg, and "*" everything in the tree. The
    // last path is not valid UTF-8.
    for (const std::string& path : {tree.path("missing.jpg"), tree.path("?.jpg"), tree.path("*"),
                                    std::string(), std::string("\xFF\xFE")}) {
        const TrashResult result = nativeRecycleBin().moveToTrash(path);
        EXPECT_NE(result.code, 0) << path;
        EXPECT_NE(result.reason, "") << path;
    }
    EXPECT_TRUE(test::pathExists(a));
    EXPECT_TRUE(test::pathExists(b));
}

}  // namespace
}  // namespace sorvane::platform
