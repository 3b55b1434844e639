/*
 * Checks which paths open as regular files, how reads at an offset behave, and when the identity
 * of a file changes. The identity is taken through an open file and by path, and the two must
 * agree; each change is then made with the file closed and the identity taken again by path.
 * Devices, folders and pipes must be refused, which the last suite checks on the path text alone
 * through namesDevice.
 */
#include <array>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include <windows.h>

#include "platform/ReadOnlyFile.h"
#include "platform/windows/DeviceNames.h"
#include "tests/windows/WindowsTempTree.h"

namespace sorvane::platform {
namespace {

using test::WindowsTempTree;

TEST(WindowsReadOnlyFile, ReadsARegularFileByItsUnicodeName) {
    WindowsTempTree tree;
    const std::string path = tree.writeFile("\xE5\x86\x99\xE7\x9C\x9F \xF0\x9F\x98\x80.jpg", "0123456789");
    EXPECT_TRUE(regularFileExists(path));
    ReadOnlyFile file = ReadOnlyFile::open(path);
    ASSERT_TRUE(file.isOpen());
    EXPECT_EQ(file.size(), 10U);
    std::array<char, 8> bytes{};
    // Ten bytes from offset 6 leave four, so a request for eight comes back short with the count
    // actually read.
    EXPECT_EQ(file.readAt(6, bytes.data(), bytes.size()), 4);
    EXPECT_EQ(std::string(bytes.data(), 4), "6789");
    // Going back to offset 2 after reading to the end shows that the offset given decides, not
    // where the last read stopped.
    EXPECT_EQ(file.readAt(2, bytes.data(), 3), 3);
    EXPECT_EQ(std::string(bytes.data(), 3), "234");
    // Offset 10 is exactly the end of the file: 0 bytes, not an error. The closed file further
    // down gives -1, so a caller can tell the two apart.
    EXPECT_EQ(file.readAt(10, bytes.data(), bytes.size()), 0);
    // Open for reading only, the file may still go to the Recycle Bin.
    EXPECT_NE(
        ::MoveFileW(WindowsTempTree::wide(path).c_str(), WindowsTempTree::wide(path + ".moved").c_str()), 0);
    file.close();
    EXPECT_EQ(file.readAt(0, bytes.data(), 1), -1);
}

TEST(WindowsReadOnlyFile, RefusesWhatIsNoRegularFile) {
    WindowsTempTree tree;
    const std::string folder = tree.makeFolder("folder");
    // Covers a folder in both spellings, a missing file, an empty path, a bare device name, a
    // device name with an extension inside a real folder, and a raw disk. Opening and the
    // existence check must agree on each of them.
    for (const std::string& path :
         {folder, folder + "\\", tree.path("missing.jpg"), std::string(), std::string("NUL"),
          tree.path("con.jpg"), std::string("\\\\.\\PhysicalDrive0")}) {
        EXPECT_FALSE(ReadOnlyFile::open(path).isOpen()) << path;
        EXPECT_FALSE(regularFileExists(path)) << path;
    }
}

// A pipe is not even opened: opening it would connect to the program that
// waits on it.
TEST(WindowsReadOnlyFile, NeverConnectsToAPipe) {
    // The process id keeps two runs at the same time from using the same pipe name.
    const std::wstring name = L"\\\\.\\pipe\\sorvane-test-" + std::to_wstring(::GetCurrentProcessId());
    // PIPE_NOWAIT makes ConnectNamedPipe below return at once; a blocking pipe would hang the test
    // there, waiting for a client that must never come.
    const HANDLE server = ::CreateNamedPipeW(name.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_NOWAIT,
                                             1, 64, 64, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(ReadOnlyFile::open(bytesOfWide(name)).isOpen());
    EXPECT_FALSE(regularFileExists(bytesOfWide(name)));
    // A non-blocking server that no client reached is still listening.
    EXPECT_EQ(::ConnectNamedPipe(server, nullptr), FALSE);
    // Had a client opened the pipe, the error would be ERROR_PIPE_CONNECTED, or ERROR_NO_DATA once
    // that client had closed it again.
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_PIPE_LISTENING));
    ::CloseHandle(server);
}

// A change made to a file after its identity was taken, and whether the
// identity then tells the new state from the old.
struct IdentityCase {
    const char* name;
    // Gets the tree and the path of picture.bmp, which is closed by then; a file must still exist
    // at that path afterwards, or the test stops at its check of the second identity.
    std::function<void(WindowsTempTree&, const std::string&)> change;
    bool same;
};

void PrintTo(const IdentityCase& c, std::ostream* os) { *os << c.name; }

class FileIdentityChanges : public ::testing::TestWithParam<IdentityCase> {};

TEST_P(FileIdentityChanges, TellAnotherStateOfTheFile) {
    WindowsTempTree tree;
    const std::string path = tree.writeFile("picture.bmp", "0123456789");
    ReadOnlyFile opened = ReadOnlyFile::open(path);
    ASSERT_TRUE(opened.isOpen());
    // Taken through the open handle, then compared with the identity taken by path, so that either
    // way of asking can be checked against the other.
    const std::optional<FileIdentity> before = opened.identity();
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(regularFileIdentity(path), before) << "a fresh look at the unchanged file";
    EXPECT_EQ(before->size, 10);
    // Closed before the change, because writeFile opens with share mode 0, which fails while
    // another handle to the file is open.
    opened.close();

    GetParam().change(tree, path);
    const std::optional<FileIdentity> after = regularFileIdentity(path);
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(*after == *before, GetParam().same);
}

// The last write time of `path` moved on by a second, as a later edit
// leaves it (the clock may not have moved between two quick writes).
void later(const std::string& path) {
    const HANDLE file = ::CreateFileW(WindowsTempTree::wide(path).c_str(), FILE_WRITE_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    // ASSERT_NE leaves this helper alone, not the test that called it; the failure is still
    // recorded.
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME written{};
    ::GetFileTime(file, nullptr, nullptr, &written);
    // A FILETIME is two 32-bit halves. Adding to the 64-bit value carries from the low half into
    // the high one, which adding to dwLowDateTime alone would lose.
    ULARGE_INTEGER ticks{{written.dwLowDateTime, written.dwHighDateTime}};
    // One tick is 100 nanoseconds, so 10,000,000 ticks are one second.
    ticks.QuadPart += 10'000'000;
    written = {ticks.LowPart, ticks.HighPart};
    // The null pointers leave the creation and last access times as they are, so just the last
    // write time moves.
    EXPECT_NE(::SetFileTime(file, nullptr, nullptr, &written), 0);
    ::CloseHandle(file);
}

// The last argument turns each case's name into part of the test name, where GoogleTest accepts
// letters, digits and underscores; hence the underscores in the names.
INSTANTIATE_TEST_SUITE_P(
    Changes, FileIdentityChanges,
    ::testing::Values(IdentityCase{"nothing_changed", [](WindowsTempTree&, const std::string&) {}, true},
                      IdentityCase{"read_again",
                                   [](WindowsTempTree&, const std::string& path) {
                                       // Reading may touch the last access time, which must not
                                       // count as another state of the file.
                                       std::array<char, 4> bytes{};
                                       EXPECT_EQ(
                                           ReadOnlyFile::open(path).readAt(0, bytes.data(), bytes.size()), 4);
                                   },
                                   true},
                      IdentityCase{"rewritten_at_the_same_size",
                                   [](WindowsTempTree& tree, const std::string& path) {
                                       // CREATE_ALWAYS empties and refills the existing file, and
                                       // the new text is again ten bytes. With the size unchanged,
                                       // the later write time has to tell the states apart.
                                       tree.writeFile("picture.bmp", "abcdefghij");
                                       later(path);
                                   },
                                   false},
                      IdentityCase{"grown",
                                   [](WindowsTempTree& tree, const std::string&) {
                                       // Eleven bytes against ten: the size alone gives the change
                                       // away, so the write time need not be moved on.
                                       tree.writeFile("picture.bmp", "0123456789+");
                                   },
                                   false},
                      // Another file renamed over it keeps its own index.
                      IdentityCase{"replaced_by_another_file",
                                   [](WindowsTempTree& tree, const std::string& path) {
                                       // The same ten bytes under another name, so neither size
                                       // nor content differs from the file it replaces.
                                       const std::string other = tree.writeFile("other.bmp", "0123456789");
                                       ASSERT_NE(::MoveFileExW(WindowsTempTree::wide(other).c_str(),
                                                               WindowsTempTree::wide(path).c_str(),
                                                               MOVEFILE_REPLACE_EXISTING),
                                                 0);
                                   },
                                   false}),
    [](const ::testing::TestParamInfo<IdentityCase>& param) { return std::string(param.param.name); });

TEST(WindowsReadOnlyFile, HasNoIdentityForWhatIsNoRegularFile) {
    WindowsTempTree tree;
    const std::string folder = tree.makeFolder("folder");
    for (const std::string& path : {folder, tree.path("missing.jpg"), std::string(), std::string("NUL")})
        EXPECT_FALSE(regularFileIdentity(path).has_value()) << path;
    // A default-constructed file was never opened, so there is no handle to ask.
    EXPECT_FALSE(ReadOnlyFile().identity().has_value()) << "a file that is not open";
}

struct DeviceCase {
    const char* path;
    bool device;
};

void PrintTo(const DeviceCase& c, std::ostream* os) { *os << c.path; }

class DevicePaths : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(DevicePaths, AreToldFromFiles) {
    EXPECT_EQ(namesDevice(wideOfBytes(GetParam().path)), GetParam().device);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, DevicePaths,
    ::testing::Values(DeviceCase{"\\\\.\\pipe\\x", true}, DeviceCase{"//./COM1", true},
                      DeviceCase{"\\\\?\\GLOBALROOT\\Device\\Null", true}, DeviceCase{"NUL", true},
                      DeviceCase{"C:\\Photos\\nul.jpg", true}, DeviceCase{"C:\\Photos\\CON .txt", true},
                      DeviceCase{"C:\\Photos\\com9", true}, DeviceCase{"C:\\Photos\\LPT\xC2\xB9", true},
                      DeviceCase{"C:\\Photos\\conin$", true}, DeviceCase{"D:aux", true},
                      DeviceCase{"\\\\?\\C:\\Photos\\a.jpg", false},
                      DeviceCase{"\\\\?\\UNC\\server\\share\\a.jpg", false},
                      DeviceCase{"\\\\server\\share\\a.jpg", false},
                      DeviceCase{"C:\\Photos\\console.jpg", false}, DeviceCase{"C:\\Photos\\com10", false},
                      DeviceCase{"C:\\NUL\\a.jpg", false}, DeviceCase{"C:\\Photos\\a.nul", false}));

}  // namespace
}  // namespace sorvane::platform
