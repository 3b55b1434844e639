// Opening a file for reading only when it is a regular file, against real
// FIFOs with a writer waiting on them, sockets, devices and folders.
#include <functional>
#include <ostream>
#include <string>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/linux/OpenRegularFile.h"
#include "platform/linux/OpenRegularFileAt.h"
#include "platform/linux/SmallFile.h"
#include "tests/platform/OpenFolderFixture.h"
#include "tests/support/PrivateMount.h"
#include "tests/support/TempTree.h"
#include "tests/support/WaitingFifoWriter.h"

namespace sorvane::platform {
namespace {

// What a descriptor gives from its start; closes it.
std::string contentOf(int fd) {
    std::string content = readUpTo(fd, 1 << 16);
    ::close(fd);
    return content;
}

// A bound Unix socket at `path`, open as long as the object lives.
class BoundSocket {
public:
    explicit BoundSocket(const std::string& path) : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        bound_ = fd_ >= 0 && path.size() < sizeof address.sun_path &&
                 ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~BoundSocket() {
        if (fd_ >= 0) ::close(fd_);
    }
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;
    [[nodiscard]] bool bound() const { return bound_; }

private:
    int fd_;
    bool bound_ = false;
};

struct RefusedCase {
    const char* name;
    // Makes the entry under `tree` and gives its path.
    std::function<std::string(test::TempTree&)> make;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class RefusedEntry : public ::testing::TestWithParam<RefusedCase> {
protected:
    test::TempTree tree;
};

TEST_P(RefusedEntry, IsNeverOpened) {
    const std::string path = GetParam().make(tree);
    EXPECT_EQ(openRegularFileForReading(path), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, RefusedEntry,
    ::testing::Values(
        RefusedCase{"folder", [](test::TempTree& dir) { return dir.makeFolder("d"); }},
        RefusedCase{"link_to_folder",
                    [](test::TempTree& dir) { return dir.makeSymlink(dir.makeFolder("d"), "toD"); }},
        RefusedCase{"missing", [](test::TempTree& dir) { return dir.path("missing"); }},
        RefusedCase{"dangling_link",
                    [](test::TempTree& dir) { return dir.makeSymlink(dir.path("none"), "l"); }},
        RefusedCase{"empty_path", [](test::TempTree&) { return std::string(); }},
        RefusedCase{"nul_inside",
                    [](test::TempTree& dir) { return dir.writeFile("f", "x") + std::string(1, '\0') + "x"; }},
        RefusedCase{"character_device", [](test::TempTree&) { return std::string("/dev/null"); }},
        RefusedCase{"fifo_without_writer", [](test::TempTree& dir) { return dir.makeFifo("fifo"); }}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(OpenRegularFile, ReadsARegularFileAndOneBehindALink) {
    test::TempTree tree;
    const std::string file = tree.writeFile("a.jpg", "picture bytes");
    for (const std::string& path : {file, tree.makeSymlink(file, "link.jpg")}) {
        SCOPED_TRACE(path);
        const int fd = openRegularFileForReading(path);
        ASSERT_GE(fd, 0);
        EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0) << "a started program must not inherit it";
        EXPECT_EQ(contentOf(fd), "picture bytes");
    }
}

TEST(OpenRegularFile, SocketIsRefused) {
    test::TempTree tree;
    const BoundSocket socket(tree.path("s"));
    if (!socket.bound()) GTEST_SKIP() << "no Unix socket can be bound here";
    EXPECT_EQ(openRegularFileForReading(tree.path("s")), -1);
}

// The writer stays waiting: the FIFO was never opened, not even for a moment.
TEST(OpenRegularFile, FifoWithAWaitingWriterIsNeverOpened) {
    test::TempTree tree;
    const std::string fifo = tree.makeFifo("fifo.jpg");
    const test::WaitingFifoWriter writer(fifo);
    ASSERT_TRUE(writer.waiting());
    for (const std::string& path : {fifo, tree.makeSymlink(fifo, "link.jpg")}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(openRegularFileForReading(path), -1);
        EXPECT_TRUE(writer.waiting()) << "the FIFO was opened";
    }
}

using OpenRegularFileAt = OpenFolderFixture;

TEST_F(OpenRegularFileAt, ReadsTheNamedFileOfTheFolder) {
    tree.writeFile("d/.hidden", "a.jpg\n");
    tree.writeFile(".hidden", "outside\n");
    const int fd = openRegularFileForReadingAt(folder, ".hidden");
    ASSERT_GE(fd, 0);
    EXPECT_EQ(contentOf(fd), "a.jpg\n");
}

TEST_F(OpenRegularFileAt, RefusesWhatIsNoRegularFile) {
    tree.makeFolder("d/sub");
    const test::WaitingFifoWriter writer(tree.makeFifo("d/fifo"));
    ASSERT_TRUE(writer.waiting());
    for (const char* name : {"sub", "fifo", "missing", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(openRegularFileForReadingAt(folder, name), -1);
    }
    EXPECT_TRUE(writer.waiting()) << "the FIFO was opened";
    EXPECT_EQ(openRegularFileForReadingAt(-1, "fifo"), -1);
}

// Without /proc the located file cannot be reopened as itself; opening the
// path again instead could open whatever has taken its place. Nothing is
// opened then, and /proc comes back for the tests that follow.
TEST(OpenRegularFile, WithoutProcNothingIsOpened) {
    test::TempTree tree;
    const std::string file = tree.writeFile("a.jpg", "picture bytes");
    {
        const test::PrivateMount overProc(test::PrivateMount::Kind::Tmpfs, "/proc");
        if (!overProc.mounted()) GTEST_SKIP() << "no private mount over /proc here: " << overProc.error();
        EXPECT_EQ(openRegularFileForReading(file), -1);
    }
    const int fd = openRegularFileForReading(file);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(contentOf(fd), "picture bytes");
}

}  // namespace
}  // namespace sorvane::platform
