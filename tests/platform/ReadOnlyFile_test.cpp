// The files that pictures and executables are read through, on real files,
// folders and FIFOs.
#include "platform/ReadOnlyFile.h"

#include <functional>
#include <ostream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "tests/support/TempTree.h"
#include "tests/support/WaitingFifoWriter.h"

namespace sorvane::platform {
namespace {

class ReadOnlyFileTest : public ::testing::Test {
protected:
    test::TempTree tree;
    const std::string content = "0123456789";
    // Members are initialised in the order they are declared, so this line must stay below tree
    // and content, which it uses.
    const std::string path = tree.writeFile("file.bin", content);

    // What readAt gives for `length` bytes at `offset`, or "-1".
    static std::string readAt(const ReadOnlyFile& file, std::uint64_t offset, std::size_t length) {
        std::string bytes(length, '\0');
        const std::int64_t got = file.readAt(offset, bytes.data(), length);
        // Keeps a failed read apart from an empty one: a negative count becomes "-1", while a
        // count of 0 at the end of the file gives "".
        if (got < 0) return "-1";
        bytes.resize(static_cast<std::size_t>(got));
        return bytes;
    }
};

// Each read stands alone (no file position), and is short only at the end.
TEST_F(ReadOnlyFileTest, ReadsWhatIsAtTheOffsetUpToTheEnd) {
    const ReadOnlyFile file = ReadOnlyFile::open(path);
    ASSERT_TRUE(file.isOpen());
    EXPECT_EQ(file.size(), content.size());
    EXPECT_EQ(readAt(file, 2, 3), "234");
    EXPECT_EQ(readAt(file, 0, 3), "012");
    // Offset 7 leaves three of the ten bytes, so asking for ten gives "789"; from offset 10 on,
    // the read succeeds with nothing.
    EXPECT_EQ(readAt(file, 7, 10), "789");
    EXPECT_EQ(readAt(file, 10, 4), "");
    EXPECT_EQ(readAt(file, 1000, 4), "");
}

TEST_F(ReadOnlyFileTest, ClosedOrMovedFromReadsNothing) {
    ReadOnlyFile file = ReadOnlyFile::open(path);
    ReadOnlyFile moved = std::move(file);
    EXPECT_EQ(readAt(moved, 0, 2), "01");
    moved.close();
    EXPECT_FALSE(moved.isOpen());
    EXPECT_EQ(moved.size(), 0U);
    EXPECT_EQ(readAt(moved, 0, 2), "-1");
    // A file that was never opened fails its reads just as a closed one does, with a negative
    // count and not with an empty result.
    EXPECT_EQ(readAt(ReadOnlyFile(), 0, 2), "-1");
}

struct RefusedCase {
    // Becomes part of the test's name, so it must be unique in the suite and hold only letters,
    // digits and underscores.
    const char* name;
    // Run inside the test body, so the entry is made in that test's own tree and not when the
    // table is built.
    std::function<std::string(test::TempTree&)> make;  // gives the path
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class RefusedPaths : public ::testing::TestWithParam<RefusedCase> {};

// Nothing but a regular file opens, and the file test says the same.
TEST_P(RefusedPaths, OpenNothing) {
    test::TempTree tree;
    const std::string path = GetParam().make(tree);
    EXPECT_FALSE(ReadOnlyFile::open(path).isOpen());
    EXPECT_FALSE(regularFileExists(path));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RefusedPaths,
    ::testing::Values(RefusedCase{"Missing", [](test::TempTree& folder) { return folder.path("missing"); }},
                      RefusedCase{"Empty", [](test::TempTree&) { return std::string(); }},
                      RefusedCase{"Folder",
                                  [](test::TempTree& folder) { return folder.makeFolder("folder"); }},
                      RefusedCase{"DanglingLink",
                                  [](test::TempTree& folder) {
                                      return folder.makeSymlink(folder.path("nothing"), "link");
                                  }},
                      RefusedCase{"Fifo", [](test::TempTree& folder) { return folder.makeFifo("fifo"); }}),
    [](const auto& row) { return std::string(row.param.name); });

// Links are followed to a regular file. A writer's blocking open of a FIFO returns once a reader
// opens it, so a writer that still waits shows that the refusal came without opening the FIFO.
TEST_F(ReadOnlyFileTest, LinkedFileOpensAndAWaitingFifoWriterStaysWaiting) {
    const std::string link = tree.makeSymlink(path, "link");
    EXPECT_TRUE(regularFileExists(link));
    EXPECT_EQ(readAt(ReadOnlyFile::open(link), 0, 3), "012");

    const std::string fifo = tree.makeFifo("fifo");
    const test::WaitingFifoWriter writer(fifo);
    // Must hold before the open is tried, or the same check afterwards would prove nothing.
    ASSERT_TRUE(writer.waiting());
    EXPECT_FALSE(ReadOnlyFile::open(fifo).isOpen());
    EXPECT_TRUE(writer.waiting()) << "the FIFO was opened";
}

}  // namespace
}  // namespace sorvane::platform
