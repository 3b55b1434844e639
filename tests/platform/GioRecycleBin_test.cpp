// The real freedesktop trash under a temporary home.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/RecycleBin.h"
#include "tests/support/PrivateMount.h"
#include "tests/support/TempTree.h"
#include "tests/support/TrashHome.h"

namespace sorvane::platform {
namespace {

using test::TrashedItem;
using test::TrashHome;

// Bound while statics are set up, before any test can move something to the trash.
const TrashHome& home = TrashHome::instance();

// From the same clock as GIO's (time() may lag it by a tick at a second's turn).
std::string localNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    // The same form as the DeletionDate of a .trashinfo. Its width is fixed and the largest unit
    // comes first, so comparing two of them as text compares their times.
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

bool isSymlink(const std::string& path) {
    struct stat st {};
    // lstat looks at the link itself, so a link whose target is gone still counts as one.
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::string linkTarget(const std::string& path) {
    std::error_code error;
    // Gives an empty string instead of throwing when `path` is not a link, so that the comparison
    // in the test reports it.
    return std::filesystem::read_symlink(path, error).string();
}

class GioRecycleBinTest : public ::testing::Test {
protected:
    // Moves `path`, expecting success and exactly one new item from it.
    TrashedItem trashOne(const std::string& path) {
        // The same path can have been trashed before, so the items already there are noted and
        // told from the new one by their file in the trash.
        const std::vector<TrashedItem> before = home.itemsFrom(path);
        // Read before and after the move, so that the item's date must lie between the two,
        // however long the move takes.
        const std::string earliest = localNow();
        const TrashResult result = nativeRecycleBin().moveToTrash(path);
        const std::string latest = localNow();
        // These are EXPECT checks because gtest's ASSERT can only be used in functions that return
        // nothing.
        EXPECT_EQ(result.code, 0) << result.reason;
        EXPECT_EQ(result.reason, "");
        EXPECT_FALSE(test::pathExists(path));
        std::vector<TrashedItem> added;
        for (const TrashedItem& item : home.itemsFrom(path)) {
            const bool old = std::any_of(before.begin(), before.end(),
                                         [&](const TrashedItem& known) { return known.file == item.file; });
            if (!old) added.push_back(item);
        }
        EXPECT_EQ(added.size(), 1U);
        // Without an item there is nothing to check further; the empty one makes the caller's
        // checks fail as well.
        if (added.empty()) return {};
        const TrashedItem& item = added.front();
        EXPECT_TRUE(std::regex_match(item.deletionDate, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d)")))
            << item.deletionDate;
        EXPECT_LE(earliest, item.deletionDate);
        EXPECT_GE(latest, item.deletionDate);
        return item;
    }

    test::TempTree tree;
};

// The label goes into the test's name, since most of the file names hold characters that gtest
// does not take there.
struct NameCase {
    const char* label;
    std::string name;
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << c.label; }

// The fixture already derives from Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class TrashedNameTest : public GioRecycleBinTest, public ::testing::WithParamInterface<NameCase> {};

// The .trashinfo names the item by its absolute path, URI-escaped; decoded
// it gives back the very bytes, and moving the item back restores it.
TEST_P(TrashedNameTest, GoesToTheHomeTrashAndComesBackByteExact) {
    const std::string& name = GetParam().name;
    const std::string content = "picture " + name;
    const std::string path = tree.writeFile(name, content);

    const TrashedItem item = trashOne(path);
    EXPECT_EQ(item.originalPath, path);
    EXPECT_EQ(item.rawPath.find_first_of(" \n*\xff"), std::string::npos) << "unescaped: " << item.rawPath;
    ASSERT_TRUE(test::pathExists(item.file));
    EXPECT_EQ(test::readWholeFile(item.file), content);

    // Puts the item back by the path read from its .trashinfo, not by the one the test knows.
    // rename() works only within one file system, so the trash and the tree have to lie on the
    // same one.
    ASSERT_EQ(::rename(item.file.c_str(), item.originalPath.c_str()), 0);
    EXPECT_EQ(test::readWholeFile(path), content);
}

// "100%25 %.jpg" shows whether the percent sign itself is escaped: if it were not, decoding would
// turn "%25" into "%". "not_utf8" has bytes that a file name may hold but that form no valid text.
INSTANTIATE_TEST_SUITE_P(
    Names, TrashedNameTest,
    ::testing::Values(NameCase{"plain", "sample.jpg"}, NameCase{"blanks", "two  blanks .jpg"},
                      NameCase{"percent", "100%25 %.jpg"}, NameCase{"star", "*.jpg"},
                      NameCase{"newline", "line\nbreak.jpg"}, NameCase{"not_utf8", "caf\xe9 \xff\xfe.jpg"},
                      NameCase{"japanese", "写真 1.jpg"}, NameCase{"quotes", "say \"cheese\".jpg"},
                      NameCase{"backslash", "a\\b.jpg"}, NameCase{"hidden", ".hidden.jpg"},
                      NameCase{"no_extension", "README"}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

// The second call finds the first item already listed for this path and so counts only its own as
// new.
TEST_F(GioRecycleBinTest, TwoItemsOfTheSameNameBothStay) {
    const std::string path = tree.writeFile("twice/x.jpg", "first");
    const TrashedItem first = trashOne(path);
    tree.writeFile("twice/x.jpg", "second");
    const TrashedItem second = trashOne(path);

    EXPECT_NE(first.file, second.file);
    EXPECT_EQ(test::readWholeFile(first.file), "first");
    EXPECT_EQ(test::readWholeFile(second.file), "second");
}

// The hidden and the empty folder are there because a move that went file by file could easily
// lose them.
TEST_F(GioRecycleBinTest, FolderGoesWithEverythingInIt) {
    tree.writeFile("album/top.jpg", "top");
    tree.writeFile("album/.thumbs/inner.jpg", "inner");
    tree.makeFolder("album/.empty");
    const std::string folder = tree.path("album");

    const TrashedItem item = trashOne(folder);
    EXPECT_EQ(item.originalPath, folder);
    EXPECT_EQ(test::readWholeFile(item.file + "/top.jpg"), "top");
    EXPECT_EQ(test::readWholeFile(item.file + "/.thumbs/inner.jpg"), "inner");
    EXPECT_TRUE(std::filesystem::is_directory(item.file + "/.empty"));
}

TEST_F(GioRecycleBinTest, SymbolicLinkGoesAsTheLinkAndItsTargetStays) {
    const std::string target = tree.writeFile("real/target.jpg", "target");
    const std::string fileLink = tree.makeSymlink(target, "links/to-file.jpg");
    const std::string folderTarget = tree.path("real");
    const std::string folderLink = tree.makeSymlink(folderTarget, "links/to-folder");

    // Both kinds of link are tried, as following one would take away a single file and following
    // the other a whole folder. The link must also keep the very path it points to.
    for (const auto& [link, pointsTo] : {std::pair{fileLink, target}, std::pair{folderLink, folderTarget}}) {
        SCOPED_TRACE(link);
        const TrashedItem item = trashOne(link);
        EXPECT_TRUE(isSymlink(item.file));
        EXPECT_EQ(linkTarget(item.file), pointsTo);
    }
    EXPECT_EQ(test::readWholeFile(target), "target");
    EXPECT_TRUE(std::filesystem::is_directory(folderTarget));
}

// GIO only ever renames: an item on a file system of its own goes to that
// file system's trash in its top directory, named there relative to it.
TEST_F(GioRecycleBinTest, ItemOnAnotherFileSystemGoesToTheTrashOfItsOwn) {
    const std::string top = tree.makeFolder("disk");
    // A local object, so it is destroyed before the fixture's tree, in which its folder lies.
    test::PrivateMount disk(test::PrivateMount::Kind::DiskImage, top, tree.path("disk.img"));
    if (!disk.mounted()) GTEST_SKIP() << "no private disk image here: " << disk.error();
    const std::string uid = std::to_string(::getuid());

    struct Case {
        const char* label;
        std::string relative;
        std::string trash;
        bool adminTrash;  // a sticky .Trash made by the administrator
    };
    // The order counts. The first case runs while there is no .Trash on the disk; the second then
    // makes one, and GIO has to prefer it to the .Trash-$uid left by the first.
    const Case cases[] = {
        {"per-user .Trash-$uid", "sub/x y.jpg", top + "/.Trash-" + uid, false},
        {"administrator's .Trash/$uid", "z%.jpg", top + "/.Trash/" + uid, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.adminTrash) {
            ASSERT_EQ(::mkdir((top + "/.Trash").c_str(), 0700), 0);
            // mkdir() cuts its mode by the umask, so the full mode is set here. The sticky bit is
            // needed, because a shared .Trash without it is not used.
            ASSERT_EQ(::chmod((top + "/.Trash").c_str(), 01777), 0);
        }
        const std::string path = tree.writeFile("disk/" + c.relative, c.label);

        const TrashResult result = nativeRecycleBin().moveToTrash(path);

        EXPECT_EQ(result.code, 0) << result.reason;
        EXPECT_FALSE(test::pathExists(path));
        // The home trash must have nothing from this path, or the item would have been taken
        // across file systems.
        EXPECT_TRUE(home.itemsFrom(path).empty());
        // Searched by the relative path, such as "sub/x y.jpg", since that is what this trash
        // records.
        const auto items = TrashHome::itemsIn(c.trash, c.relative);
        ASSERT_EQ(items.size(), 1U);
        EXPECT_EQ(test::readWholeFile(items[0].file), c.label);
        EXPECT_TRUE(std::regex_match(items[0].deletionDate, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d)")));
    }
}

// Whatever cannot go to a trash stays where it is, with a reason to show.
TEST_F(GioRecycleBinTest, ItemThatCannotGoStaysAndTellsWhy) {
    struct Case {
        const char* label;
        std::string path;
    };
    // GIO's .trashinfo name gets too long for the file system.
    const std::string longName = tree.writeFile(std::string(250, 'n') + ".jpg", "long");
    // The long name has 254 bytes, which fits the usual limit of 255 for a file name, but
    // ".trashinfo" adds 10 more and takes it to 264.
    const Case cases[] = {
        {"missing", tree.path("missing.jpg")},
        {"name too long for its .trashinfo", longName},
        {"empty path", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const TrashResult result = nativeRecycleBin().moveToTrash(c.path);
        EXPECT_NE(result.code, 0);
        EXPECT_FALSE(result.reason.empty());
        // Nothing may be recorded for an item that did not go, or the trash would list something
        // it does not hold.
        EXPECT_TRUE(home.itemsFrom(c.path).empty());
    }
    // The file has to be whole as well as present after the failed move.
    EXPECT_EQ(test::readWholeFile(longName), "long");
}

TEST_F(GioRecycleBinTest, ItemOnSystemInternalMountStays) {
    // GIO counts a tmpfs among the mounts internal to the system and does not trash from them, so
    // the refusal is what is expected here.
    const std::string mountPoint = tree.makeFolder("tmpfs");
    test::PrivateMount tmpfs(test::PrivateMount::Kind::Tmpfs, mountPoint);
    if (!tmpfs.mounted()) GTEST_SKIP() << "no private tmpfs here: " << tmpfs.error();
    const std::string file = tree.writeFile("tmpfs/kept.jpg", "kept");
    const std::string folder = tree.makeFolder("tmpfs/folder");

    // A file and a folder are both tried, so that neither kind is removed in place of being
    // trashed.
    for (const std::string& path : {file, folder}) {
        SCOPED_TRACE(path);
        const TrashResult result = nativeRecycleBin().moveToTrash(path);
        EXPECT_NE(result.code, 0);
        EXPECT_FALSE(result.reason.empty());
        EXPECT_TRUE(test::pathExists(path));
    }
    EXPECT_EQ(test::readWholeFile(file), "kept");
    // The refusal must come before any trash folder is made on the mount.
    EXPECT_FALSE(test::pathExists(mountPoint + "/.Trash-" + std::to_string(::getuid())));
}

}  // namespace
}  // namespace sorvane::platform
