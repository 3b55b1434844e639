/*
 * Checks the native file system on real entries in a temporary tree: enumeration, attributes by
 * path, identity, and the names a folder's .hidden file hides. Each test builds its entries in a
 * TempTree first and then queries them by full path. Enumeration and attributes look through
 * links, while identity looks at the link itself. The HiddenList table at the end varies just the
 * content or kind of d/.hidden over the same three entries.
 */
#include <algorithm>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/FileSystem.h"
#include "tests/support/TempTree.h"

namespace sorvane::platform {

// Stands before the unnamed namespace because gtest finds it by argument-dependent lookup, which
// does not enter an unnamed namespace nested in the type's own.
void PrintTo(const Attributes& a, std::ostream* out) {
    *out << (a.hidden ? "hidden " : "") << (a.system ? "system " : "") << (a.directory ? "folder" : "file");
}

namespace {

// No flag set means a plain visible file, so the constants below name just what differs from that.
const Attributes File{};
const Attributes Hidden{.hidden = true};
const Attributes System{.system = true};
const Attributes Folder{.directory = true};
const Attributes HiddenFolder{.hidden = true, .directory = true};

using Seen = std::vector<std::pair<std::string, Attributes>>;

class PosixFileSystemTest : public ::testing::Test {
protected:
    // Collects what the visitor is given and lets the enumeration run to its end. The return value
    // of the file system goes to `result` when the caller passes one, so that an empty folder and
    // a failure can be told apart.
    Seen enumerate(const std::string& folder, bool* result = nullptr) const {
        Seen seen;
        const bool ok = fileSystem.enumerate(folder, [&](const DirectoryEntry& entry) {
            seen.emplace_back(entry.name, entry.attributes);
            return true;
        });
        if (result != nullptr) *result = ok;
        // A folder is read in no fixed order. Sorting by bytes puts names with a leading dot
        // before letters, and "toFile" before "toSub", which is the order the expected lists are
        // written in.
        std::sort(seen.begin(), seen.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        return seen;
    }

    test::TempTree tree;
    const FileSystem& fileSystem = nativeFileSystem();
};

TEST_F(PosixFileSystemTest, EnumerationGivesNamesAndAttributes) {
    tree.makeFolder("d/sub");
    tree.writeFile("d/a.jpg");
    tree.writeFile("d/.dot");
    tree.writeFile("d/listed.jpg");
    // Lists a file and a folder that have no leading dot, so their hidden flag can come from this
    // list alone.
    tree.writeFile("d/.hidden", "listed.jpg\nsub\n");
    tree.makeFifo("d/fifo");
    tree.makeSymlink(tree.path("d/sub"), "d/toSub");
    tree.makeSymlink(tree.path("d/a.jpg"), "d/toFile");
    tree.makeSymlink(tree.path("nothing"), "d/dangling");
    bool ok = false;
    // Links show the attributes of their target, so toSub is a folder. The dangling link has no
    // target to ask and is still listed, as a plain file. The folder's own "." and ".." are passed
    // on too, hidden by their leading dot.
    EXPECT_EQ(enumerate(tree.path("d/"), &ok), (Seen{{".", HiddenFolder},
                                                     {"..", HiddenFolder},
                                                     {".dot", Hidden},
                                                     {".hidden", Hidden},
                                                     {"a.jpg", File},
                                                     {"dangling", File},
                                                     {"fifo", System},
                                                     {"listed.jpg", Hidden},
                                                     {"sub", HiddenFolder},
                                                     {"toFile", File},
                                                     {"toSub", Folder}}));
    EXPECT_TRUE(ok);
}

TEST_F(PosixFileSystemTest, EnumerationStopsWhenAsked) {
    for (int i = 0; i < 5; ++i) tree.writeFile("d/" + std::to_string(i));
    int visited = 0;
    // The visitor returns true at the first entry (1 < 2) and false at the second (2 < 2), so it
    // must not be called a third time. Stopping at the visitor's wish still counts as success.
    EXPECT_TRUE(fileSystem.enumerate(tree.path("d/"), [&](const DirectoryEntry&) { return ++visited < 2; }));
    EXPECT_EQ(visited, 2);
}

TEST_F(PosixFileSystemTest, FolderThatCannotBeEnumeratedVisitsNothing) {
    tree.writeFile("file");
    // The last path holds a NUL byte after the root. Cut off there, as a C string would be, it
    // would name the existing root and enumerate it, so the path has to be refused as a whole.
    for (const std::string& folder : {tree.path("missing/"), tree.path("file/"), std::string(),
                                      tree.root() + std::string(1, '\0') + "/"}) {
        SCOPED_TRACE(folder);
        // Starts as the opposite of the expected value, so the check below also shows that a
        // result was written.
        bool ok = true;
        EXPECT_TRUE(enumerate(folder, &ok).empty());
        EXPECT_FALSE(ok);
    }
}

TEST_F(PosixFileSystemTest, QueriesByPathFollowLinks) {
    tree.makeFolder("d");
    tree.writeFile("f.jpg");
    tree.writeFile(".dot.jpg");
    tree.makeFifo("fifo");
    tree.makeSymlink(tree.path("d"), "toD");
    tree.makeSymlink(tree.path("gone"), "dangling");
    EXPECT_EQ(fileSystem.attributes(tree.path("d")), Folder);
    EXPECT_EQ(fileSystem.attributes(tree.path("d/")), Folder);
    EXPECT_EQ(fileSystem.attributes(tree.path("toD")), Folder);
    EXPECT_EQ(fileSystem.attributes(tree.path("f.jpg")), File);
    EXPECT_EQ(fileSystem.attributes(tree.path(".dot.jpg")), Hidden);
    EXPECT_EQ(fileSystem.attributes(tree.path("fifo")), System);
    // A query has nothing to describe when the target is gone, unlike the enumeration, which lists
    // such a link as a file.
    EXPECT_EQ(fileSystem.attributes(tree.path("dangling")), std::nullopt);
    EXPECT_EQ(fileSystem.attributes(tree.path("missing")), std::nullopt);
    EXPECT_EQ(fileSystem.attributes(""), std::nullopt);
    // Up to its NUL byte this path names the folder d, so an answer here would be one about a
    // different path.
    EXPECT_EQ(fileSystem.attributes(tree.path("d") + std::string(1, '\0') + "x"), std::nullopt);
}

// The identity is the entry's own: a link is a link, and a name holds the
// same identity only as long as it holds the same item.
TEST_F(PosixFileSystemTest, IdentityIsTheEntrysOwn) {
    tree.makeFolder("d");
    tree.writeFile("f.jpg", "f");
    tree.makeFifo("fifo");
    tree.makeSymlink(tree.path("d"), "toD");
    tree.makeSymlink(tree.path("gone"), "dangling");
    using Kind = EntryIdentity::Kind;
    // The fifo has a kind apart from files, and both links give Link whether or not their target
    // exists.
    const struct {
        const char* name;
        Kind kind;
    } kinds[] = {{"d", Kind::Folder},
                 {"f.jpg", Kind::File},
                 {"fifo", Kind::Other},
                 {"toD", Kind::Link},
                 {"dangling", Kind::Link}};
    for (const auto& entry : kinds) {
        SCOPED_TRACE(entry.name);
        const auto identity = fileSystem.identity(tree.path(entry.name));
        ASSERT_TRUE(identity.has_value());
        EXPECT_EQ(identity->kind, entry.kind);
    }
    for (const std::string& none :
         {tree.path("missing"), std::string(), tree.path("d") + std::string(1, '\0')}) {
        EXPECT_EQ(fileSystem.identity(none), std::nullopt);
    }

    const auto file = fileSystem.identity(tree.path("f.jpg"));
    // Both sides are optionals, and the loop above has shown that each holds a value, so this does
    // not compare against an empty one.
    EXPECT_NE(file, fileSystem.identity(tree.path("d")));
    tree.writeFile("f.jpg", "rewritten in place");
    // Holds because the second write goes into the existing file and does not put a new one in its
    // place.
    EXPECT_EQ(fileSystem.identity(tree.path("f.jpg")), file);
    ASSERT_EQ(::rename(tree.path("f.jpg").c_str(), tree.path("moved.jpg").c_str()), 0);
    EXPECT_EQ(fileSystem.identity(tree.path("moved.jpg")), file) << "a rename keeps the item";
    // The first file still exists as moved.jpg, so the system cannot give its inode number to the
    // new file and make the two look alike.
    tree.writeFile("f.jpg", "f");
    EXPECT_NE(fileSystem.identity(tree.path("f.jpg")), file) << "another item under the old name";
}

// What a folder's .hidden file hides, by its content: one name a line,
// every byte of a line part of the name (a '\r' too, as in a name).
struct HiddenListCase {
    const char* name;
    // Makes d/.hidden under `tree`.
    std::function<void(test::TempTree&)> makeList;
    std::vector<std::string> hidden;  // of the entries a, b and "a\r"
};

void PrintTo(const HiddenListCase& c, std::ostream* out) { *out << c.name; }

class HiddenList : public ::testing::TestWithParam<HiddenListCase> {
protected:
    test::TempTree tree;
};

TEST_P(HiddenList, HidesTheListedEntries) {
    // The name with '\r' lies beside the plain "a", so a reader that strips the '\r' from a line
    // would hide the wrong one of the two.
    for (const char* name : {"d/a", "d/b", "d/a\r"}) tree.writeFile(name);
    GetParam().makeList(tree);
    std::vector<std::string> hidden;
    nativeFileSystem().enumerate(tree.path("d/"), [&](const DirectoryEntry& entry) {
        // The entries ".", ".." and ".hidden" are hidden by their dot whatever the list says, so
        // they are left out of the comparison.
        if (entry.name[0] != '.' && entry.attributes.hidden) hidden.push_back(entry.name);
        return true;
    });
    std::sort(hidden.begin(), hidden.end());
    EXPECT_EQ(hidden, GetParam().hidden);
}

void writeList(test::TempTree& tree, const std::string& content) { tree.writeFile("d/.hidden", content); }

// The list over its bound is 2 + 1,048,576 bytes long and has "a" on its first line. Nothing is
// hidden, so such a list is passed over as a whole and not read up to the bound. A list behind a
// link is read through the link, and a folder of that name hides nothing.
INSTANTIATE_TEST_SUITE_P(
    Lists, HiddenList,
    ::testing::Values(
        HiddenListCase{"one_name_a_line", [](test::TempTree& dir) { writeList(dir, "a\nb\n"); }, {"a", "b"}},
        HiddenListCase{
            "no_newline_after_the_last", [](test::TempTree& dir) { writeList(dir, "a\nb"); }, {"a", "b"}},
        HiddenListCase{
            "empty_lines_between", [](test::TempTree& dir) { writeList(dir, "\n\nb\n\n"); }, {"b"}},
        HiddenListCase{
            "crlf_is_part_of_the_name", [](test::TempTree& dir) { writeList(dir, "a\r\n"); }, {"a\r"}},
        HiddenListCase{"empty_list", [](test::TempTree& dir) { writeList(dir, ""); }, {}},
        HiddenListCase{"list_over_its_bound_is_not_read",
                       [](test::TempTree& dir) { writeList(dir, "a\n" + std::string(1 << 20, '\n')); },
                       {}},
        HiddenListCase{
            "list_behind_a_link",
            [](test::TempTree& dir) { dir.makeSymlink(dir.writeFile("list", "b\n"), "d/.hidden"); },
            {"b"}},
        HiddenListCase{
            "folder_named_like_the_list", [](test::TempTree& dir) { dir.makeFolder("d/.hidden"); }, {}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace sorvane::platform
