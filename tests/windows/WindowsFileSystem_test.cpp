/*
 * Builds real files and folders in a temporary tree and reads them back through the shared listing
 * with the native file system, path rules and user collator. The fixture's scan helpers fill an
 * EntryList and copy it into plain vectors, which the tests compare whole, order included. The
 * parameterised suites cover names and attribute bits; the remaining tests cover sort order, empty
 * or missing folders and the root of a drive.
 */
#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "browser/EntryList.h"
#include "browser/Listing.h"
#include "platform/Collator.h"
#include "platform/FileSystem.h"
#include "platform/PathRules.h"
#include "tests/windows/WindowsTempTree.h"

// The shared listing over the Windows platform, on real folders: names far
// outside any ANSI code page, the hidden and system attribute bits.
namespace sorvane {
namespace {

using test::WindowsTempTree;

class WindowsListing : public ::testing::Test {
protected:
    Listing listing{platform::nativeFileSystem(), platform::nativePathRules()};
    WindowsTempTree tree;

    std::vector<std::pair<std::string, int>> scanFolders(const std::string& folder) const {
        EntryList list(platform::userCollator(), EntryList::Duplicates::CompareEqual);
        listing.ScanFolders(folder, list);
        return contents(list);
    }
    // The flag is dropped here, since the file tests compare paths alone.
    std::vector<std::string> scanFiles(const std::string& folder) const {
        EntryList list(platform::userCollator(), EntryList::Duplicates::CompareEqual);
        listing.ScanFiles(folder, list);
        std::vector<std::string> paths;
        for (const auto& [path, flag] : contents(list)) paths.push_back(path);
        return paths;
    }
    // Copies the rows in list order without sorting them, so that a comparison with the result
    // also checks the order.
    static std::vector<std::pair<std::string, int>> contents(const EntryList& list) {
        std::vector<std::pair<std::string, int>> result;
        for (int i = 0; i < list.count(); ++i) result.emplace_back(list.path(i), list.flag(i));
        return result;
    }
};

// A name, listed as a file and as a folder under its exact path.
struct NameCase {
    const char* label;
    std::string name;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.label; }

// WithParamInterface adds the parameter to a fixture that is already a Test; TestWithParam would
// bring in a second Test base.
class WindowsNames : public WindowsListing, public ::testing::WithParamInterface<NameCase> {};

TEST_P(WindowsNames, ListAsTheEntryItselfAndShowTheName) {
    const std::string& name = GetParam().name;
    // The file and the folder go under different parents, because one folder cannot hold both
    // under the same name.
    const std::string file = tree.writeFile("files\\" + name, "x");
    // makeFolder returns the path without a trailing delimiter, but the listing gives folders with
    // one, so it is added for the comparisons below.
    const std::string folder = tree.makeFolder("folders\\" + name) + "\\";
    // The inner folder is what makes the flag 1 and HasSubFolder true further down.
    tree.makeFolder("folders\\" + name + "\\inner");

    // The folder to scan is given without a trailing delimiter here and with one in the next
    // check; both forms must work, and neither may double the delimiter in the paths that come
    // back.
    EXPECT_EQ(scanFiles(tree.path("files")), std::vector<std::string>{file});
    EXPECT_EQ(scanFolders(tree.path("folders\\")), (std::vector<std::pair<std::string, int>>{{folder, 1}}));
    EXPECT_EQ(listing.DisplayName(file), name);
    EXPECT_EQ(listing.DisplayName(folder), name);
    EXPECT_TRUE(listing.fileExists(file));
    EXPECT_TRUE(listing.folderExists(folder));
    EXPECT_TRUE(listing.HasSubFolder(folder));
}

INSTANTIATE_TEST_SUITE_P(Names, WindowsNames,
                         ::testing::Values(NameCase{"ascii", "photo 1.jpg"},
                                           NameCase{"japanese", "\xE5\x86\x99\xE7\x9C\x9F.jpg"},  // 写真.jpg
                                           // 表: 0x95 0x5C in code page 932, a name the narrow calls split.
                                           NameCase{"hyou", "\xE8\xA1\xA8"},
                                           NameCase{"non-BMP",
                                                    "\xF0\x9F\x98\x80 \xF0\xA0\x80\x8B.png"},  // 😀 𠀋
                                           NameCase{"hangul and cyrillic", "\xED\x95\x9C \xD0\x96.jpg"},
                                           NameCase{"no extension", "README"}));

// Which entries the attribute bits keep out of the lists.
struct AttributeCase {
    const char* label;
    DWORD bits;
    bool listed;
    // Whether folders get the bits too: Wine keeps no read-only or archive
    // bit on a folder (it has no place for them in a Linux folder), while
    // Windows keeps them and the listing passes over them there as well.
    bool onFolders;
};

void PrintTo(const AttributeCase& c, std::ostream* os) { *os << c.label; }

class WindowsAttributes : public WindowsListing, public ::testing::WithParamInterface<AttributeCase> {};

TEST_P(WindowsAttributes, DecideWhatIsListed) {
    const AttributeCase& c = GetParam();
    const std::string file = tree.writeFile("f\\entry.jpg");
    // The bits are added after the write, since writeFile creates the file with
    // FILE_ATTRIBUTE_NORMAL. addAttributes throws if they do not stick, so a file system without
    // them cannot pass as a listing that ignores them.
    WindowsTempTree::addAttributes(file, c.bits);
    EXPECT_EQ(scanFiles(tree.path("f")).size(), c.listed ? 1U : 0U);
    if (!c.onFolders) return;

    const std::string folder = tree.makeFolder("d\\entry");
    tree.makeFolder("d\\entry\\sub");
    // The only subfolder of "parent" carries the bits too.
    tree.makeFolder("parent\\only");
    // The bits go on last, when both folders and the subfolder of "entry" exist. "parent" itself
    // stays plain, so it is listed whatever the bits are.
    for (const std::string& path : {folder, tree.path("parent\\only")})
        WindowsTempTree::addAttributes(path, c.bits);
    EXPECT_EQ(scanFolders(tree.path("d")).size(), c.listed ? 1U : 0U);
    // A folder whose one subfolder is kept out of the lists must count as having none.
    EXPECT_EQ(listing.HasSubFolder(tree.path("parent")), c.listed);
    // The same question asked through the list: the flag in the row of "parent" must agree with
    // HasSubFolder, 1 when "only" is listed and 0 when it is not.
    const auto parent = scanFolders(tree.root());
    const auto row = std::find_if(parent.begin(), parent.end(),
                                  [&](const auto& entry) { return entry.first == tree.path("parent\\"); });
    // Stops the test before an end iterator is dereferenced below.
    ASSERT_NE(row, parent.end());
    EXPECT_EQ(row->second, c.listed ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Bits, WindowsAttributes,
                         ::testing::Values(AttributeCase{"hidden", FILE_ATTRIBUTE_HIDDEN, false, true},
                                           AttributeCase{"system", FILE_ATTRIBUTE_SYSTEM, false, true},
                                           AttributeCase{"hidden and system",
                                                         FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM, false,
                                                         true},
                                           AttributeCase{"read-only", FILE_ATTRIBUTE_READONLY, true, false},
                                           AttributeCase{"archive", FILE_ATTRIBUTE_ARCHIVE, true, false}));

TEST_F(WindowsListing, OrdersByTheUserLocaleWithCaseFolded) {
    for (const char* name : {"c", "A", "b"}) tree.makeFolder(name);
    // writeFile makes the parent "files" as well, which is why the root shows four folders and not
    // three. None of them has a subfolder, so the flags are all 0.
    for (const char* name : {"img9.jpg", "img10.jpg", "Photos.jpg"})
        tree.writeFile(std::string("files\\") + name);
    const std::string root = tree.root() + "\\";
    EXPECT_EQ(scanFolders(tree.root()),
              (std::vector<std::pair<std::string, int>>{
                  {root + "A\\", 0}, {root + "b\\", 0}, {root + "c\\", 0}, {root + "files\\", 0}}));
    // Digits compare one by one, so img10 comes before img9 ('1' before '9'). Photos comes last
    // because case is folded; by byte value 'P' (0x50) would come before 'i' (0x69).
    EXPECT_EQ(scanFiles(tree.path("files")),
              (std::vector<std::string>{tree.path("files\\img10.jpg"), tree.path("files\\img9.jpg"),
                                        tree.path("files\\Photos.jpg")}));
}

TEST_F(WindowsListing, AnEmptyOrMissingFolderListsNothing) {
    tree.makeFolder("empty");
    // A folder that does not exist must give the same empty answers as one without entries, with
    // no exception on the way.
    for (const std::string& folder : {tree.path("empty"), tree.path("missing")}) {
        EXPECT_TRUE(scanFolders(folder).empty()) << folder;
        EXPECT_TRUE(scanFiles(folder).empty()) << folder;
        EXPECT_FALSE(listing.HasSubFolder(folder)) << folder;
    }
    const std::string file = tree.writeFile("a.jpg");
    // The path exists but names a file, so it can have no subfolder.
    EXPECT_FALSE(listing.HasSubFolder(file));
    EXPECT_FALSE(listing.HasSubFolder(""));
    EXPECT_FALSE(listing.fileExists(""));
    // A trailing delimiter makes the path name a folder, so the existing file must not be found
    // under it.
    EXPECT_FALSE(listing.fileExists(file + "\\"));
}

// The drive root: "C:\" holds the delimiter already, and its entries are
// "C:\name\".
TEST_F(WindowsListing, ListsADriveRootUnderItsOwnName) {
    // The first three characters of a path such as "C:\Users\x" are "C:\". The check that follows
    // stops the test if the temporary folder is not on a drive letter, as with a "\\server" path.
    const std::string drive = tree.root().substr(0, 3);
    ASSERT_EQ(drive[1], ':');
    const auto folders = scanFolders(drive);
    // Without this an empty list would pass, as the loop below would check nothing.
    ASSERT_FALSE(folders.empty());
    for (const auto& [path, flag] : folders) {
        // rfind with position 0 looks at the start of the path alone, so it is a prefix test.
        EXPECT_EQ(path.rfind(drive, 0), 0U) << path;
        // A doubled delimiter would appear if the root's own one were joined with another.
        EXPECT_EQ(path.find("\\\\"), std::string::npos) << path;
    }
    EXPECT_EQ(listing.DisplayName(drive), "");
}

}  // namespace
}  // namespace sorvane
