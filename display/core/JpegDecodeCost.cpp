#include "display/core/JpegDecodeCost.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include <QByteArray>

namespace sorvane {

namespace {

// The bytes of the file are looked at through a window this large, which
// holds any segment (at most 64 KiB).
constexpr qint64 kWindowBytes = 128 * 1024;

// A movable window onto the file. Every byte is reached through load(),
// which says whether the bytes asked for are in the file at all.
class FileBytes {
public:
    explicit FileBytes(QIODevice& file) : file_(file) {}

    // Whether the `count` bytes at `at` are in the file; they are then in
    // the window.
    bool load(qint64 at, qint64 count) {
        if (at >= start_ && at + count <= start_ + data_.size()) return true;
        if (count > kWindowBytes || at + count > file_.size() || !file_.seek(at)) return false;
        data_ = file_.read(kWindowBytes);
        start_ = at;
        return data_.size() >= count;
    }

    // Only for bytes that load() has made available.
    [[nodiscard]] std::uint8_t at(qint64 offset) const {
        return static_cast<std::uint8_t>(data_.constData()[offset - start_]);
    }
    [[nodiscard]] int bigEndian16(qint64 offset) const { return at(offset) << 8 | at(offset + 1); }

    // Where the next marker begins, from `from` on: the next 0xFF followed
    // by a marker code. Stuffed zero bytes, restart markers and fill bytes
    // are passed over, as the decoder passes over them in scan data and
    // between segments. -1 when the file ends first.
    qint64 nextMarker(qint64 from) {
        qint64 at = from;
        while (load(at, 2)) {
            const char* begin = data_.constData() + (at - start_);
            const qint64 searched = start_ + data_.size() - at - 1;  // each 0xFF needs the byte after it
            const void* found = std::memchr(begin, 0xFF, static_cast<std::size_t>(searched));
            if (found == nullptr) {
                at += searched;
                continue;
            }
            at += static_cast<const char*>(found) - begin;
            const std::uint8_t code = this->at(at + 1);
            if (code == 0xFF) {
                ++at;
            } else if (code == 0x00 || (code >= 0xD0 && code <= 0xD7)) {
                at += 2;
            } else {
                return at;
            }
        }
        return -1;
    }

private:
    QIODevice& file_;
    QByteArray data_;
    qint64 start_ = 0;
};

constexpr std::uint8_t kStartOfImage = 0xD8;
constexpr std::uint8_t kEndOfImage = 0xD9;
constexpr std::uint8_t kStartOfScan = 0xDA;
constexpr std::uint8_t kTemporary = 0x01;
constexpr long long kBytesPerBlock = 64 * 2;

bool isFrameHeader(std::uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool isProgressive(std::uint8_t marker) {
    return marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
}

struct Component {
    std::uint8_t id = 0;
    long long blocks = 0;
};

struct Frame {
    bool progressive = false;
    std::vector<Component> components;

    [[nodiscard]] long long blocks() const {
        long long sum = 0;
        for (const Component& c : components) sum += c.blocks;
        return sum;
    }
};

// The frame header's body of `length` bytes at `at`: precision, height,
// width, the component count, then three bytes for each component (its id,
// its sampling factors, its table). Each component has its share of the
// picture's blocks.
bool readFrame(FileBytes& bytes, qint64 at, int length, Frame& frame) {
    if (length < 6) return false;
    const long long height = bytes.bigEndian16(at + 1);
    const long long width = bytes.bigEndian16(at + 3);
    const int count = bytes.at(at + 5);
    if (length < 6 + 3 * count) return false;
    int maxH = 1;
    int maxV = 1;
    for (int c = 0; c < count; ++c) {
        maxH = std::max(maxH, bytes.at(at + 7 + 3 * c) >> 4);
        maxV = std::max(maxV, bytes.at(at + 7 + 3 * c) & 0x0F);
    }
    for (int c = 0; c < count; ++c) {
        const int h = std::max(1, bytes.at(at + 7 + 3 * c) >> 4);
        const int v = std::max(1, bytes.at(at + 7 + 3 * c) & 0x0F);
        const long long columns = (width * h + 8LL * maxH - 1) / (8LL * maxH);
        const long long rows = (height * v + 8LL * maxV - 1) / (8LL * maxV);
        frame.components.push_back({bytes.at(at + 6 + 3 * c), columns * rows});
    }
    return true;
}

// The scan header's body of `length` bytes at `at`: the component count,
// two bytes for each component (its id, its tables), then three bytes of
// spectral selection. Gives how many of the frame's components it names
// and their blocks, or false when the header is short.
bool readScan(FileBytes& bytes, qint64 at, int length, const Frame& frame, int& components,
              long long& blocks) {
    if (length < 1) return false;
    components = bytes.at(at);
    if (length < 1 + 2 * components + 3) return false;
    blocks = 0;
    for (int s = 0; s < components; ++s) {
        const std::uint8_t id = bytes.at(at + 1 + 2 * s);
        const auto named = std::find_if(frame.components.begin(), frame.components.end(),
                                        [id](const Component& c) { return c.id == id; });
        if (named != frame.components.end()) blocks += named->blocks;
    }
    return true;
}

}  // namespace

JpegDecodeCost jpegDecodeCost(QIODevice& file, int passLimit) {
    const qint64 start = file.pos();
    FileBytes bytes(file);
    JpegDecodeCost cost;
    Frame frame;
    bool framed = false;
    bool firstScan = true;
    for (qint64 at = 2; (at = bytes.nextMarker(at)) >= 0;) {  // after the start-of-image marker
        const std::uint8_t marker = bytes.at(at + 1);
        if (marker == kEndOfImage) break;
        if (marker == kStartOfImage || marker == kTemporary) {  // markers without a length
            at += 2;
            continue;
        }
        // Every length is checked against the segment and the file before
        // anything behind it is read.
        if (!bytes.load(at + 2, 2)) break;
        const int length = bytes.bigEndian16(at + 2);
        if (length < 2 || !bytes.load(at + 2, length)) break;
        const qint64 body = at + 4;
        const int bodyLength = length - 2;
        if (isFrameHeader(marker)) {
            // The decoder refuses a second frame header.
            if (framed || !readFrame(bytes, body, bodyLength, frame)) break;
            framed = true;
            frame.progressive = isProgressive(marker);
            cost.blocks = frame.blocks();
            if (frame.progressive) cost.coefficientBytes = cost.blocks * kBytesPerBlock;
        } else if (marker == kStartOfScan) {
            int components = 0;
            long long blocks = 0;
            if (!framed || !readScan(bytes, body, bodyLength, frame, components, blocks)) break;
            cost.blockVisits += blocks;
            if (firstScan && !frame.progressive) {
                // One scan of all components is decoded as it is read, and
                // the decoder takes no further scan.
                if (components >= static_cast<int>(frame.components.size())) break;
                cost.coefficientBytes = cost.blocks * kBytesPerBlock;
            }
            firstScan = false;
            if (cost.blockVisits > passLimit * cost.blocks) break;
        }
        // The scan data after a scan header is passed over by nextMarker.
        at += 2 + length;
    }
    file.seek(start);
    return cost;
}

}  // namespace sorvane
