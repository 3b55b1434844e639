#pragma once

#include <atomic>

#include <QIODevice>

#include "platform/ReadOnlyFile.h"

namespace sorvane {

// A picture file read through one buffer of kBufferBytes: the readers ask
// for a few bytes or a few kilobytes at a time and seek back to the start
// for every decode, and each read call costs a round trip on a network
// file system. It reads no further than the size the file had when it was
// opened, so the end of the file is known without asking the system again
// (a reader that skips past the end asks once for every two bytes).
class BufferedFile : public QIODevice {
public:
    static constexpr qint64 kBufferBytes = 256 * 1024;

    BufferedFile();
    ~BufferedFile() override;
    BufferedFile(const BufferedFile&) = delete;
    BufferedFile& operator=(const BufferedFile&) = delete;

    // Takes the open file `file`, which it closes when it is closed or
    // destroyed; false when the file is not open.
    bool openFile(platform::ReadOnlyFile file);
    void close() override;
    // Once `*flag` is set, every read fails: a decode that is no longer
    // wanted stops at its next read instead of running to its end.
    void abandonWhenSet(const std::atomic<bool>* flag) { abandon_ = flag; }

    [[nodiscard]] bool isSequential() const override { return false; }
    [[nodiscard]] qint64 size() const override { return size_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    // Only through openFile, read only.
    bool open(OpenMode mode) override;
    // Up to `length` bytes at `offset`, fewer only at the end of the file.
    qint64 readAt(qint64 offset, char* into, qint64 length);

    platform::ReadOnlyFile file_;
    qint64 size_ = 0;
    QByteArray buffer_;
    qint64 bufferStart_ = 0;
    qint64 bufferLength_ = 0;
    const std::atomic<bool>* abandon_ = nullptr;
};

}  // namespace sorvane
