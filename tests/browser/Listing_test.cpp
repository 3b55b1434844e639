/*
 * Builds small trees on the real disk and checks what Listing reports for them: which subfolders
 * and files are visible, in what order, and with what flag. In the fixture, folders and files each
 * scan into a fresh EntryList and strip the temporary root, so a test lays out its tree first and
 * then compares plain rows. A subfolder's flag is 1 when it holds a visible subfolder of its own.
 * RemovingFileSystem steps in where an entry has to vanish in the middle of a scan. The last cases
 * look at path text alone and create nothing on disk.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>

#include "browser/EntryList.h"
#include "browser/Listing.h"
#include "platform/FileSystem.h"
#include "platform/linux/IcuCollator.h"
#include "platform/windows_rules/WindowsPathRules.h"
#include "tests/support/TempTree.h"
#include "tests/support/WaitingFifoWriter.h"

namespace sorvane {
namespace {

using Rows = std::vector<std::pair<std::string, int>>;
using Names = std::vector<std::string>;

const platform::IcuCollator& collator() {
    static const platform::IcuCollator instance("en_US");
    return instance;
}

// bind() creates the socket file, which stays at path after the descriptor is closed. The ASSERT
// macros need a function that returns void, and a failure leaves this helper without stopping its
// caller.
void makeSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less leaves room for the terminating zero, which the zero-initialised address
    // supplies because copy() writes none.
    ASSERT_LT(path.size(), sizeof(address.sun_path));
    path.copy(address.sun_path, path.size());
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
}

class ListingTest : public ::testing::Test {
protected:
    // The folder's subfolders as (name with trailing '/', flag).
    Rows folders(const std::string& relative) {
        // A new list per call keeps one scan's rows out of the next. ByteIdentical lets names that
        // differ in case stand as separate entries.
        EntryList entries(collator(), EntryList::Duplicates::ByteIdentical);
        listing.ScanFolders(tree.path(relative), entries);
        Rows rows;
        for (int i = 0; i < entries.count(); ++i)
            rows.emplace_back(relativeOf(entries.path(i)), entries.flag(i));
        return rows;
    }
    Names files(const std::string& relative) {
        EntryList entries(collator(), EntryList::Duplicates::ByteIdentical);
        listing.ScanFiles(tree.path(relative), entries);
        Names names;
        for (int i = 0; i < entries.count(); ++i) {
            // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
            EXPECT_EQ(entries.flag(i), 0);
            names.push_back(relativeOf(entries.path(i)));
        }
        return names;
    }
    // Turns a listed path back into the form the tests write: with a root of "/t", "/t/d/A/"
    // becomes "d/A/". The prefix check reports an entry from outside the tree.
    std::string relativeOf(const std::string& path) const {
        const std::string prefix = tree.root() + "/";
        EXPECT_EQ(path.compare(0, prefix.size(), prefix), 0) << path;
        return path.substr(prefix.size());
    }

    test::TempTree tree;
    Listing listing{platform::nativeFileSystem(), platform::PathRules::posix()};
};

TEST_F(ListingTest, SubfoldersInLocaleOrderWithTrailingDelimiter) {
    tree.makeFolder("d/b");
    tree.makeFolder("d/A");
    tree.makeFolder("d/c");
    tree.writeFile("d/a.txt");
    EXPECT_EQ(folders("d"), (Rows{{"d/A/", 0}, {"d/b/", 0}, {"d/c/", 0}}));
}

TEST_F(ListingTest, FilesInLocaleOrderDigitByDigit) {
    tree.writeFile("d/img9.jpg");
    tree.writeFile("d/img10.jpg");
    tree.makeFolder("d/sub");
    EXPECT_EQ(files("d"), (Names{"d/img10.jpg", "d/img9.jpg"}));
}

// .hidden names one entry per line; a name that matches nothing and a blank line have no effect.
// The look-ahead for the flag follows the same rules: onlyHidden holds a dot folder, the hidden
// folder secret and a FIFO, so it gets 0, while oneVisible/empty is enough for a 1.
TEST_F(ListingTest, HiddenAndSystemSubfoldersAreLeftOutAndDoNotSetTheFlag) {
    tree.makeFolder("d/.dot");
    tree.makeFolder("d/listed");
    tree.writeFile("d/.hidden", "listed\nnot-there\n\n");
    tree.makeFifo("d/fifo");
    tree.makeFolder("d/onlyHidden/.dot");
    tree.makeFolder("d/onlyHidden/secret");
    tree.writeFile("d/onlyHidden/.hidden", "secret");  // last line without newline
    tree.makeFifo("d/onlyHidden/fifo");
    tree.makeFolder("d/oneVisible/empty");
    EXPECT_EQ(folders("d"), (Rows{{"d/oneVisible/", 1}, {"d/onlyHidden/", 0}}));
}

TEST_F(ListingTest, OnlyVisibleFilesAreListedWhateverTheirContent) {
    tree.writeFile("d/.dot.jpg");
    tree.writeFile("d/secret.jpg");
    tree.writeFile("d/.hidden", "secret.jpg\n");
    const std::string readOnly = tree.writeFile("d/readonly.jpg", "x");
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
    tree.writeFile("d/notes.txt", "not a picture");
    tree.makeFifo("d/fifo.jpg");
    makeSocket(tree.path("d/socket.jpg"));
    EXPECT_EQ(files("d"), (Names{"d/notes.txt", "d/readonly.jpg"}));
}

// Entries keep the link's name but take their kind from the target, and the flag looks through the
// link: target/inner gives toFolder a 1. A link to nothing, one to itself and one to a FIFO appear
// in neither list.
TEST_F(ListingTest, LinksCountAsWhatTheyPointTo) {
    tree.makeFolder("target/inner");
    tree.writeFile("target/picture.jpg");
    tree.makeSymlink(tree.path("target"), "d/toFolder");
    tree.makeSymlink(tree.path("target/picture.jpg"), "d/toFile.jpg");
    tree.makeSymlink(tree.path("missing"), "d/dangling.jpg");
    tree.makeSymlink("loop", "d/loop");
    tree.makeFifo("fifo");
    tree.makeSymlink(tree.path("fifo"), "d/toFifo.jpg");
    EXPECT_EQ(folders("d"), (Rows{{"d/toFolder/", 1}}));
    EXPECT_EQ(files("d"), (Names{"d/toFile.jpg"}));
}

TEST_F(ListingTest, EmptyFolderListsNothing) {
    tree.makeFolder("empty");
    EXPECT_FALSE(listing.HasSubFolder(tree.path("empty")));
    EXPECT_EQ(folders("empty"), Rows{});
    EXPECT_EQ(files("empty"), Names{});
}

TEST_F(ListingTest, FolderThatCannotBeReadListsNothing) {
    tree.writeFile("file.jpg");
    EXPECT_EQ(folders("missing"), Rows{});
    EXPECT_EQ(files("missing"), Names{});
    EXPECT_EQ(files("file.jpg"), Names{});
}

TEST_F(ListingTest, PathsTooLongForTheSystemAreLeftOut) {
    // A folder whose path nearly fills PATH_MAX: one short name fits, a long
    // one makes a full path the system refuses.
    std::string deep = "deep";
    while (tree.path(deep).size() < 3900) deep += "/" + std::string(200, 'x');
    const std::string folder = tree.makeFolder(deep);
    tree.writeFile(deep + "/a.jpg");
    // 250 bytes is within Linux's limit of 255 for one name, so the name itself is legal. Below a
    // folder path of at least 3900 bytes it makes 4151 or more, past the PATH_MAX of 4096.
    const std::string longName(250, 'y');
    // Through an open descriptor, openat and mkdirat can create entries by name alone; calls with
    // the full path would be refused.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folderFd, 0);
    const int fd = ::openat(folderFd, longName.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ASSERT_GE(::mkdirat(folderFd, (longName + "d").c_str(), 0755), 0);

    EXPECT_EQ(files(deep), (Names{deep + "/a.jpg"}));
    EXPECT_EQ(folders(deep), Rows{});
    EXPECT_EQ(files(deep + "/" + std::string(300, 'z')), Names{});  // the folder's own path refused

    // The tree's clean-up goes by full paths, which these would exceed.
    ::unlinkat(folderFd, longName.c_str(), 0);
    ::unlinkat(folderFd, (longName + "d").c_str(), AT_REMOVEDIR);
    ::close(folderFd);
}

TEST_F(ListingTest, FolderWithoutReadPermissionListsNothing) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    tree.writeFile("locked/a.jpg");
    tree.makeFolder("locked/sub");
    ASSERT_EQ(::chmod(tree.path("locked").c_str(), 0), 0);
    EXPECT_EQ(files("locked"), Names{});
    EXPECT_EQ(folders("locked"), Rows{});
    EXPECT_FALSE(listing.HasSubFolder(tree.path("locked")));
}

// The sort keys tie, so bytes decide the order: 'P' (0x50) before 'p' (0x70), and likewise 'R'
// before 'r'.
TEST_F(ListingTest, CaseVariantsAreBothListed) {
    tree.writeFile("d/photo.jpg", "1");
    tree.writeFile("d/Photo.jpg", "2");
    tree.makeFolder("d/raw");
    tree.makeFolder("d/RAW");
    EXPECT_EQ(files("d"), (Names{"d/Photo.jpg", "d/photo.jpg"}));
    EXPECT_EQ(folders("d"), (Rows{{"d/RAW/", 0}, {"d/raw/", 0}}));
}

// Under POSIX rules '*', '?' and the backslash are ordinary bytes in a name. The folder's second
// byte is 0x5C, a backslash, and must not be taken for a delimiter.
TEST_F(ListingTest, NamesThatAreNotUtf8KeepTheirBytes) {
    tree.writeFile("d/\xFF\xFE.jpg");
    tree.writeFile("d/\xFE\xFF.jpg");
    tree.writeFile("d/a*?\\.jpg");
    tree.makeFolder("d/\x95\x5C");
    const Names listed = files("d");
    EXPECT_EQ(listed, (Names{"d/a*?\\.jpg", "d/\xFE\xFF.jpg", "d/\xFF\xFE.jpg"}));
    for (const std::string& name : listed) EXPECT_TRUE(test::pathExists(tree.path(name))) << name;
    EXPECT_EQ(folders("d"), (Rows{{"d/\x95\x5C/", 0}}));
}

// Scans add without clearing. If the second call doubled its trailing delimiter, the path of b
// would differ in bytes from the first and come in as a third entry.
TEST_F(ListingTest, ScansAddToWhatTheListHolds) {
    tree.makeFolder("d/b");
    EntryList entries(collator(), EntryList::Duplicates::ByteIdentical);
    entries.add("/earlier/", 1);
    listing.ScanFolders(tree.path("d"), entries);
    listing.ScanFolders(tree.path("d") + "/", entries);  // a second scan adds no duplicate
    ASSERT_EQ(entries.count(), 2);
    EXPECT_EQ(entries.path(0), "/earlier/");
    EXPECT_EQ(entries.path(1), tree.path("d/b/"));
}

// d/sub holds just a dot folder, so it counts as having none. A file, a missing path and an empty
// path answer false too.
TEST_F(ListingTest, HasSubFolderAsksTheDiskByPath) {
    tree.makeFolder("d/sub");
    tree.makeFolder("d/sub/.dot");
    tree.writeFile("d/file.jpg");
    EXPECT_TRUE(listing.HasSubFolder(tree.path("d")));
    EXPECT_TRUE(listing.HasSubFolder(tree.path("d") + "/"));
    EXPECT_FALSE(listing.HasSubFolder(tree.path("d/sub")));
    EXPECT_FALSE(listing.HasSubFolder(tree.path("d/file.jpg")));
    EXPECT_FALSE(listing.HasSubFolder(tree.path("missing")));
    EXPECT_FALSE(listing.HasSubFolder(""));
}

TEST_F(ListingTest, FolderAndFileTests) {
    tree.makeFolder("d");
    tree.writeFile("f.jpg");
    tree.makeFifo("fifo");
    EXPECT_TRUE(listing.folderExists(tree.path("d")));
    EXPECT_TRUE(listing.folderExists(tree.path("d/")));
    EXPECT_FALSE(listing.folderExists(tree.path("f.jpg")));
    EXPECT_FALSE(listing.folderExists(""));
    EXPECT_TRUE(listing.fileExists(tree.path("f.jpg")));
    EXPECT_FALSE(listing.fileExists(tree.path("f.jpg/")));
    EXPECT_FALSE(listing.fileExists(tree.path("d")));
    EXPECT_FALSE(listing.fileExists(tree.path("fifo")));  // never to be opened
    EXPECT_FALSE(listing.fileExists(tree.path("missing")));
    EXPECT_FALSE(listing.fileExists(""));
    // A path cut at the embedded zero would name f.jpg, which exists, so the whole string has to
    // be refused.
    EXPECT_FALSE(listing.fileExists(tree.path("f.jpg") + std::string(1, '\0') + "x"));
}

// A FIFO named .hidden is never opened, so a writer waiting on it stays
// waiting: not by the scans of its folder, by the look-ahead into it from
// its parent, or by the has-subfolder test.
TEST_F(ListingTest, HiddenListThatIsAFifoIsNeverOpened) {
    tree.writeFile("d/a.jpg");
    tree.makeFolder("d/sub/inner");
    const test::WaitingFifoWriter outer(tree.makeFifo("d/.hidden"));
    const test::WaitingFifoWriter inner(tree.makeFifo("d/sub/.hidden"));
    // Opening a FIFO for writing normally blocks until a reader opens it. Both writers must be
    // waiting before the scans, or the same checks at the end would prove nothing.
    ASSERT_TRUE(outer.waiting());
    ASSERT_TRUE(inner.waiting());

    EXPECT_EQ(files("d"), (Names{"d/a.jpg"}));
    // The flag of 1 shows that the look-ahead found inner although the .hidden beside it is a
    // FIFO; such a list hides nothing.
    EXPECT_EQ(folders("d"), (Rows{{"d/sub/", 1}}));
    EXPECT_EQ(folders("d/sub"), (Rows{{"d/sub/inner/", 0}}));
    EXPECT_TRUE(listing.HasSubFolder(tree.path("d/sub")));

    EXPECT_TRUE(outer.waiting()) << "d/.hidden was opened";
    EXPECT_TRUE(inner.waiting()) << "d/sub/.hidden was opened";
}

// The real file system, with one entry removed from the disk after the
// enumeration has delivered it and before the listing tests it.
class RemovingFileSystem final : public platform::FileSystem {
public:
    RemovingFileSystem(std::string victimName, std::string victimPath)
        : victimName_(std::move(victimName)), victimPath_(std::move(victimPath)) {}
    // Asks the real disk at the time of the call, so a test made after the removal finds the entry
    // gone.
    std::optional<platform::Attributes> attributes(const std::string& path) const override {
        return real().attributes(path);
    }
    std::optional<platform::EntryIdentity> identity(const std::string& path) const override {
        return real().identity(path);
    }
    bool enumerate(const std::string& folder,
                   const std::function<bool(const platform::DirectoryEntry&)>& visit) const override {
        // Removes the victim before visit runs, so the listing is handed an entry that no longer
        // exists. The match is on the bare name, the removal by full path. Returning visit's own
        // result keeps an early stop working.
        return real().enumerate(folder, [&](const platform::DirectoryEntry& entry) {
            if (entry.name == victimName_) std::filesystem::remove_all(victimPath_);
            return visit(entry);
        });
    }

private:
    static const platform::FileSystem& real() { return platform::nativeFileSystem(); }
    std::string victimName_;
    std::string victimPath_;
};

// The two blocks run a folder scan and a file scan, each with its own victim. The entry that stays
// shows that the scan carries on past the one that vanished.
TEST_F(ListingTest, EntryRemovedBeforeItsTestIsLeftOut) {
    tree.makeFolder("d/gone");
    tree.makeFolder("d/stays");
    tree.writeFile("d/gone.jpg");
    tree.writeFile("d/stays.jpg");
    {
        const RemovingFileSystem fileSystem("gone", tree.path("d/gone"));
        const Listing racing(fileSystem, platform::PathRules::posix());
        EntryList entries(collator(), EntryList::Duplicates::ByteIdentical);
        racing.ScanFolders(tree.path("d"), entries);
        ASSERT_EQ(entries.count(), 1);
        EXPECT_EQ(entries.path(0), tree.path("d/stays/"));
    }
    {
        const RemovingFileSystem fileSystem("gone.jpg", tree.path("d/gone.jpg"));
        const Listing racing(fileSystem, platform::PathRules::posix());
        EntryList entries(collator(), EntryList::Duplicates::ByteIdentical);
        racing.ScanFiles(tree.path("d"), entries);
        ASSERT_EQ(entries.count(), 1);
        EXPECT_EQ(entries.path(0), tree.path("d/stays.jpg"));
    }
}

struct DisplayCase {
    const char* name;
    bool windows;
    std::string path;
    std::string expected;
};

void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.name; }

class DisplayName : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayName, IsTheLastComponentWithoutTrailingDelimiter) {
    const DisplayCase& c = GetParam();
    // The flag picks the path rules, so Windows paths are checked without running on Windows.
    const Listing rowText(platform::nativeFileSystem(),
                          c.windows ? platform::windowsCodePage932PathRules() : platform::PathRules::posix());
    EXPECT_EQ(rowText.DisplayName(c.path), c.expected);
}

// A bare root leaves an empty name. In WinDoubleByteFolder the bytes after the root are 0x95 0x5C
// 0x5C: in code page 932 the first two form one character, so the first 0x5C belongs to the name
// and the second is the delimiter. A plain search for backslashes would split inside the
// character.
INSTANTIATE_TEST_SUITE_P(
    Paths, DisplayName,
    ::testing::Values(DisplayCase{"WinFolder", true, "C:\\Photos\\2004\\", "2004"},
                      DisplayCase{"WinFile", true, "C:\\Photos\\a.jpg", "a.jpg"},
                      DisplayCase{"WinShare", true, "\\\\server\\share\\", "share"},
                      DisplayCase{"WinDriveRoot", true, "C:\\", ""},
                      DisplayCase{"WinDoubleByteFolder", true, "C:\\\x95\x5C\\", "\x95\x5C"},
                      DisplayCase{"PosixFolder", false, "/home/u/Photos/", "Photos"},
                      DisplayCase{"PosixFile", false, "/home/u/a.jpg", "a.jpg"},
                      DisplayCase{"PosixRoot", false, "/", ""},
                      DisplayCase{"PosixNotUtf8", false, "/d/\xFF\xFE.jpg", "\xFF\xFE.jpg"}),
    [](const auto& param) { return std::string(param.param.name); });

// "C:\" already ends in a delimiter, so the inner call leaves it unchanged. The joined path ends
// in 0x5C as well, but as the second half of a character, so the outer call still has to add one.
TEST(ListingWindowsRules, DoubleByteFolderInDriveRootGetsItsOwnDelimiter) {
    const platform::PathRules& rules = platform::windowsCodePage932PathRules();
    EXPECT_EQ(rules.withTrailingDelimiter(rules.withTrailingDelimiter("C:\\") + "\x95\x5C"),
              "C:\\\x95\x5C\\");
}

}  // namespace
}  // namespace sorvane
