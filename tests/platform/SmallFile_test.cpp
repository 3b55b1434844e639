// Reading a small file whole, with a bound, against real files, links,
// FIFOs, devices and the kernel's own files in /proc.
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/linux/SmallFile.h"
#include "tests/platform/OpenFolderFixture.h"
#include "tests/support/TempTree.h"
#include "tests/support/WaitingFifoWriter.h"

namespace sorvane::platform {
namespace {

// The largest size accepted, not the first refused: the eight bytes "12345678" are read, the nine
// of "123456789" are not.
constexpr std::size_t kBound = 8;

struct SmallFileCase {
    const char* name;
    // Makes the entry under `tree` and gives its path.
    std::function<std::string(test::TempTree&)> make;
    // No value means the entry was refused or could not be read; an empty string means that an
    // empty file was read. The two must not be merged.
    std::optional<std::string> expected;
};

void PrintTo(const SmallFileCase& c, std::ostream* out) { *out << c.name; }

class ReadSmallFile : public ::testing::TestWithParam<SmallFileCase> {
protected:
    // Each case runs on a fixture object of its own, so the cases can reuse names such as "f" and
    // "l" without meeting each other's entries.
    test::TempTree tree;
};

TEST_P(ReadSmallFile, GivesTheWholeFileOrNothing) {
    const std::string path = GetParam().make(tree);
    EXPECT_EQ(readSmallFile(path, kBound), GetParam().expected);
}

// A file over the bound gives nothing at all, never its first bytes. The case with a NUL states
// its length, 5, because a string built from the bare literal would end after the "a". /dev/zero
// has no end, so it can only be refused, not read to its end.
INSTANTIATE_TEST_SUITE_P(
    Entries, ReadSmallFile,
    ::testing::Values(
        SmallFileCase{"short_file", [](test::TempTree& dir) { return dir.writeFile("f", "abc"); }, "abc"},
        SmallFileCase{"exactly_the_bound", [](test::TempTree& dir) { return dir.writeFile("f", "12345678"); },
                      "12345678"},
        SmallFileCase{"one_byte_over_the_bound",
                      [](test::TempTree& dir) { return dir.writeFile("f", "123456789"); }, std::nullopt},
        SmallFileCase{"far_over_the_bound",
                      [](test::TempTree& dir) { return dir.writeFile("f", std::string(100000, 'x')); },
                      std::nullopt},
        SmallFileCase{"empty_file", [](test::TempTree& dir) { return dir.writeFile("f"); }, ""},
        SmallFileCase{"bytes_kept_as_they_are",
                      [](test::TempTree& dir) { return dir.writeFile("f", std::string("a\0\r\n\xFF", 5)); },
                      std::string("a\0\r\n\xFF", 5)},
        SmallFileCase{"link_to_file",
                      [](test::TempTree& dir) { return dir.makeSymlink(dir.writeFile("f", "abc"), "l"); },
                      "abc"},
        SmallFileCase{"dangling_link",
                      [](test::TempTree& dir) { return dir.makeSymlink(dir.path("none"), "l"); },
                      std::nullopt},
        SmallFileCase{"missing", [](test::TempTree& dir) { return dir.path("missing"); }, std::nullopt},
        SmallFileCase{"folder", [](test::TempTree& dir) { return dir.makeFolder("d"); }, std::nullopt},
        SmallFileCase{"fifo_without_writer", [](test::TempTree& dir) { return dir.makeFifo("p"); },
                      std::nullopt},
        SmallFileCase{"character_device", [](test::TempTree&) { return std::string("/dev/zero"); },
                      std::nullopt},
        // The kernel reports a size of 0 for its files; the bound must hold
        // by what is read.
        SmallFileCase{"kernel_file_over_the_bound",
                      [](test::TempTree&) { return std::string("/proc/self/status"); }, std::nullopt},
        // Reading this process's memory at address 0 fails: a failed read
        // gives nothing, never the part read before it.
        SmallFileCase{"kernel_file_whose_read_fails",
                      [](test::TempTree&) { return std::string("/proc/self/mem"); }, std::nullopt},
        SmallFileCase{"empty_path", [](test::TempTree&) { return std::string(); }, std::nullopt}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A reader that sized its buffer by the reported size would return an empty string here. The limit
// of 1 << 20, or 1048576 bytes, leaves ample room, so only a read that stops too early can fail
// the checks.
TEST(SmallFile, KernelFileIsReadWholeThoughItsSizeSaysZero) {
    const std::optional<std::string> status = readSmallFile("/proc/self/status", 1 << 20);
    ASSERT_TRUE(status.has_value());
    // With a start position of 0, rfind can match only at the very beginning, so this asks whether
    // the text starts with "Name:".
    EXPECT_EQ(status->rfind("Name:", 0), 0U);
    EXPECT_NE(status->find("\nVmSize:"), std::string::npos) << "cut short before the memory figures";
}

// The writer stays waiting: the FIFO was never opened, not even for a moment.
TEST(SmallFile, FifoWithAWaitingWriterIsNeverOpened) {
    test::TempTree tree;
    const std::string fifo = tree.makeFifo("list");
    const test::WaitingFifoWriter writer(fifo);
    ASSERT_TRUE(writer.waiting());
    EXPECT_EQ(readSmallFile(fifo, kBound), std::nullopt);
    // The link must be judged by what it leads to: taking it for an ordinary entry and opening it
    // would release the writer just as opening the FIFO itself would.
    EXPECT_EQ(readSmallFile(tree.makeSymlink(fifo, "link"), kBound), std::nullopt);
    EXPECT_TRUE(writer.waiting()) << "the FIFO was opened";
}

using SmallFileAt = OpenFolderFixture;

TEST_F(SmallFileAt, ReadsTheNamedFileOfThatFolderOnly) {
    tree.writeFile("d/.hidden", "a.jpg\n");
    // Has the same name one level up and, at exactly 8 bytes, also fits the bound. If the name
    // were looked up in the wrong folder, this text would come back and not "a.jpg\n".
    tree.writeFile(".hidden", "outside\n");
    EXPECT_EQ(readSmallFileAt(folder, ".hidden", kBound), "a.jpg\n");
    // Replaces the 6 bytes with 22, so the same name in the same folder now goes over the bound
    // and gives nothing.
    tree.writeFile("d/.hidden", "longer than the bound\n");
    EXPECT_EQ(readSmallFileAt(folder, ".hidden", kBound), std::nullopt);
    EXPECT_EQ(readSmallFileAt(folder, "missing", kBound), std::nullopt);
    // -1 is no open descriptor, so the relative name has no folder to be looked up in; the result
    // is the same as for a missing file.
    EXPECT_EQ(readSmallFileAt(-1, ".hidden", kBound), std::nullopt);
}

TEST_F(SmallFileAt, FifoInTheFolderIsNeverOpened) {
    const test::WaitingFifoWriter writer(tree.makeFifo("d/.hidden"));
    ASSERT_TRUE(writer.waiting());
    EXPECT_EQ(readSmallFileAt(folder, ".hidden", kBound), std::nullopt);
    EXPECT_TRUE(writer.waiting()) << "the FIFO was opened";
}

// Unlike readSmallFile, a limit smaller than the file is no refusal here: the first call takes 4
// of the 10 bytes, and the next goes on from there and gives the other 6. The descriptor stays
// open throughout, and closing it is left to the caller.
TEST(ReadUpTo, ReadsFromWhereTheDescriptorStandsUpToTheLimit) {
    test::TempTree tree;
    const int fd = ::open(tree.writeFile("f", "0123456789").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(readUpTo(fd, 4), "0123");
    EXPECT_EQ(readUpTo(fd, 100), "456789");
    // The end of the file and a failed read both give an empty string, so the result alone doesn't
    // tell a caller which one happened.
    EXPECT_EQ(readUpTo(fd, 100), "");
    ::close(fd);
    EXPECT_EQ(readUpTo(-1, 100), "") << "a failed read gives what was read so far";
}

}  // namespace
}  // namespace sorvane::platform
