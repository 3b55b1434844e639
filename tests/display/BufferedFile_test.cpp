#include "display/core/BufferedFile.h"

#include <memory>

#include <fcntl.h>
#include <unistd.h>

#include <QByteArray>

#include <gtest/gtest.h>

#include "platform/ReadOnlyFile.h"
#include "tests/display/OpenDescriptors.h"
#include "tests/support/TempTree.h"

namespace sorvane {
namespace {

// Bytes that differ at every offset, so that a read from the wrong place
// shows.
std::string countingBytes(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

class BufferedFileTest : public testing::Test {
protected:
    // A file of two and a half buffers.
    const qint64 size = BufferedFile::kBufferBytes * 5 / 2;
    const std::string content = countingBytes(static_cast<std::size_t>(size));
    test::TempTree tree;
    const std::string path = tree.writeFile("picture.bin", content);

    std::unique_ptr<BufferedFile> opened() {
        auto file = std::make_unique<BufferedFile>();
        EXPECT_TRUE(file->openFile(platform::ReadOnlyFile::open(path)));
        return file;
    }
    QByteArray expected(qint64 at, qint64 length) const {
        return QByteArray::fromStdString(
            content.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(length)));
    }
};

// The way the readers go through a file: small reads, reads across the
// buffer's end, a read larger than the buffer, seeks back and forth.
TEST_F(BufferedFileTest, EveryReadGivesTheFileBytes) {
    struct Read {
        qint64 at;
        qint64 length;
    };
    const qint64 buffer = BufferedFile::kBufferBytes;
    const Read reads[] = {{0, 4},          {4, 4092},           {buffer - 3, 10}, {2, 2},
                          {buffer * 2, 1}, {10, buffer * 2},    {0, size},        {size - 5, 100},
                          {size, 10},      {buffer + 1, 65535}, {buffer - 1, 1}};
    const auto opening = opened();
    BufferedFile& file = *opening;
    EXPECT_EQ(file.size(), size);
    for (const Read& read : reads) {
        SCOPED_TRACE(testing::Message() << "at " << read.at << ", " << read.length << " bytes");
        ASSERT_TRUE(file.seek(read.at));
        const QByteArray got = file.read(read.length);
        EXPECT_EQ(got, expected(read.at, std::min(read.length, size - read.at)));
        EXPECT_EQ(file.pos(), read.at + got.size());
    }
    EXPECT_EQ(file.peek(3), expected(file.pos(), 3));
}

// What it reads is what was measured when it was opened: a file that grows
// meanwhile ends where it ended then, one cut short ends where it now ends.
TEST_F(BufferedFileTest, ReadsNoFurtherThanTheFileWasOrIs) {
    const auto grown = opened();
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "more", 4), 4);
        ::close(fd);
    }
    EXPECT_EQ(grown->readAll().size(), size);

    const auto cut = opened();
    ASSERT_EQ(::truncate(path.c_str(), 1000), 0);
    EXPECT_EQ(cut->readAll(), expected(0, 1000));
    EXPECT_TRUE(cut->atEnd());
    EXPECT_EQ(cut->size(), 1000);
}

TEST_F(BufferedFileTest, ClosesItsFile) {
    const int before = test::openDescriptorCount();
    {
        BufferedFile file;
        ASSERT_TRUE(file.openFile(platform::ReadOnlyFile::open(path)));
        EXPECT_EQ(test::openDescriptorCount(), before + 1);
    }
    EXPECT_EQ(test::openDescriptorCount(), before);

    BufferedFile refused;
    EXPECT_FALSE(refused.openFile(platform::ReadOnlyFile::open(tree.path("missing"))));
    EXPECT_FALSE(refused.isOpen());
    EXPECT_TRUE(refused.read(4).isEmpty());
}

}  // namespace
}  // namespace sorvane
