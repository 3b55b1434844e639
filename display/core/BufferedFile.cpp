/*
 * Serves QIODevice reads from one window of the file, marked by bufferStart_ and bufferLength_,
 * and refills it at the read position when the wanted byte lies outside. openFile has to come
 * first, since open refuses without a file. File reads go by absolute offset, so a seek leaves the
 * window usable.
 */
#include "display/core/BufferedFile.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace sorvane {

BufferedFile::BufferedFile() = default;

BufferedFile::~BufferedFile() { close(); }

bool BufferedFile::openFile(platform::ReadOnlyFile file) {
    // Runs before the check, so a failed call also drops the file held until then.
    close();
    if (!file.isOpen()) return false;
    file_ = std::move(file);
    size_ = static_cast<qint64>(file_.size());
    buffer_.resize(kBufferBytes);
    bufferStart_ = 0;
    bufferLength_ = 0;
    // Unbuffered: this device is the buffer, QIODevice adds no second one.
    return open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool BufferedFile::open(OpenMode mode) {
    return file_.isOpen() && !mode.testFlag(QIODevice::WriteOnly) && QIODevice::open(mode);
}

void BufferedFile::close() {
    if (isOpen()) QIODevice::close();
    file_.close();
    size_ = 0;
    buffer_.clear();
    bufferLength_ = 0;
}

qint64 BufferedFile::readAt(qint64 offset, char* into, qint64 length) {
    qint64 done = 0;
    while (done < length) {
        const std::int64_t got = file_.readAt(static_cast<std::uint64_t>(offset + done), into + done,
                                              static_cast<std::size_t>(length - done));
        // Bytes already read take precedence over the error; -1 means that none were.
        if (got < 0) return done > 0 ? done : -1;
        if (got == 0) {
            // Cut short since it was opened: this is its end now.
            size_ = offset + done;
            break;
        }
        done += got;
    }
    return done;
}

qint64 BufferedFile::readData(char* data, qint64 maxSize) {
    if (abandon_ != nullptr && abandon_->load(std::memory_order_relaxed)) return -1;
    qint64 done = 0;
    while (done < maxSize) {
        // QIODevice advances pos() only after this returns, so `done` is added here.
        const qint64 at = pos() + done;
        if (at >= size_) break;
        if (at >= bufferStart_ && at < bufferStart_ + bufferLength_) {
            // A read may straddle the window: with bytes 0 to 262143 held, 100 bytes at 262100
            // take 44 from here, then the loop refills at 262144 for the other 56.
            const qint64 part = std::min(maxSize - done, bufferStart_ + bufferLength_ - at);
            std::memcpy(data + done, buffer_.constData() + (at - bufferStart_), static_cast<size_t>(part));
            done += part;
            continue;
        }
        const qint64 wanted = std::min(maxSize - done, size_ - at);
        if (wanted >= kBufferBytes) {  // a large read goes straight to the caller
            const qint64 got = readAt(at, data + done, wanted);
            if (got <= 0) return done > 0 ? done : got;
            done += got;
            continue;
        }
        const qint64 got = readAt(at, buffer_.data(), std::min(kBufferBytes, size_ - at));
        // Set even when the read fails: the buffer may have been overwritten, and a length of 0
        // keeps its old bytes from being served.
        bufferStart_ = at;
        bufferLength_ = std::max<qint64>(got, 0);
        if (got <= 0) return done > 0 ? done : got;
    }
    return done;
}

qint64 BufferedFile::writeData(const char*, qint64) { return -1; }

}  // namespace sorvane
