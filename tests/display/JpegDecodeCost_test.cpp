#include "display/core/JpegDecodeCost.h"

#include <string>
#include <utility>
#include <vector>

#include <QBuffer>
#include <QByteArray>

#include <gtest/gtest.h>

namespace sorvane {
namespace {

// JPEG files put together marker by marker. The figures expected are
// worked out by hand from the frame: a 32 x 16 picture in 4:2:0 has a luma
// of 4 x 2 blocks and two chroma components of 2 x 1, 12 blocks in all.

const std::string kStart("\xFF\xD8", 2);
const std::string kEnd("\xFF\xD9", 2);

std::string segment(unsigned char marker, const std::string& body) {
    const std::size_t length = body.size() + 2;
    return std::string{'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8),
                       static_cast<char>(length & 0xFF)} +
           body;
}

// Components as (id, sampling factors).
std::string frame(unsigned char marker, int width, int height,
                  const std::vector<std::pair<unsigned char, unsigned char>>& components) {
    std::string body{8,
                     static_cast<char>(height >> 8),
                     static_cast<char>(height & 0xFF),
                     static_cast<char>(width >> 8),
                     static_cast<char>(width & 0xFF),
                     static_cast<char>(components.size())};
    for (const auto& [id, sampling] : components)
        body += std::string{static_cast<char>(id), static_cast<char>(sampling), 0};
    return segment(marker, body);
}

const std::string kFrame420 = frame(0xC0, 32, 16, {{1, 0x22}, {2, 0x11}, {3, 0x11}});
const std::string kProgressive420 = frame(0xC2, 32, 16, {{1, 0x22}, {2, 0x11}, {3, 0x11}});

// A scan header for the components `ids`, then scan data with a stuffed
// zero, a restart marker and a fill byte in it, as real scan data has.
std::string scan(const std::vector<unsigned char>& ids) {
    std::string body{static_cast<char>(ids.size())};
    for (unsigned char id : ids) body += std::string{static_cast<char>(id), 0};
    body += std::string{0, 63, 0};
    return segment(0xDA, body) + std::string("\x12\xFF\x00\x34\xFF\xD3\x56\xFF", 8);
}

const std::string kTables = segment(0xDB, std::string(65, '\x01')) + segment(0xC4, std::string(20, '\x00'));

struct CostCase {
    const char* name;
    std::string file;
    long long coefficientBytes;
    long long blocks;
    long long blockVisits;
    int passLimit = 64;
};

JpegDecodeCost costOf(const std::string& bytes, int passLimit, qint64 startAt = 0) {
    QBuffer buffer;
    buffer.setData(QByteArray::fromStdString(bytes));
    EXPECT_TRUE(buffer.open(QIODevice::ReadOnly));
    buffer.seek(std::min<qint64>(startAt, static_cast<qint64>(bytes.size())));
    const JpegDecodeCost cost = jpegDecodeCost(buffer, passLimit);
    EXPECT_EQ(buffer.pos(), std::min<qint64>(startAt, static_cast<qint64>(bytes.size())));
    return cost;
}

TEST(JpegDecodeCost, FromTheFrameAndEveryScan) {
    const std::string fakeFrameInside =
        segment(0xEF, "abcd" + frame(0xC2, 4000, 4000, {{1, 0x11}}).substr(0, 4) + "xy");
    const CostCase cases[] = {
        {"one scan of every component, decoded as read",
         kStart + kTables + kFrame420 + scan({1, 2, 3}) + kEnd, 0, 12, 12},
        {"progressive: every scan goes through its components",
         kStart + kTables + kProgressive420 + scan({1, 2, 3}) + scan({1}) + scan({2}) + scan({3}) +
             scan({1}) + kEnd,
         12 * 128, 12, 12 + 8 + 2 + 2 + 8},
        {"sequential, one component a scan: all coefficients kept",
         kStart + kFrame420 + scan({1}) + scan({2}) + scan({3}) + kEnd, 12 * 128, 12, 12},
        {"a scan naming no component of the frame counts nothing",
         kStart + kProgressive420 + scan({1, 2, 3}) + scan({9}) + kEnd, 12 * 128, 12, 12},
        {"grey 4:4:4, 17 x 9 rounds up to 3 x 2 blocks",
         kStart + frame(0xC2, 17, 9, {{1, 0x11}}) + scan({1}) + scan({1}) + kEnd, 6 * 128, 6, 12},
        // The decoder passes over a restart marker and stray bytes before
        // the frame; so does the walk, and never reads the false frame
        // header of two bytes inside the APP15 segment that follows.
        {"restart marker and stray bytes before the frame",
         kStart + std::string("\xFF\xD0\x00\x0A", 4) + fakeFrameInside + kProgressive420 + scan({1, 2, 3}) +
             kEnd,
         12 * 128, 12, 12},
        {"fill bytes before a marker", kStart + "\xFF\xFF\xFF" + kProgressive420 + scan({1, 2, 3}) + kEnd,
         12 * 128, 12, 12},
        {"counting stops past the pass limit",
         kStart + kProgressive420 + scan({1, 2, 3}) + scan({1, 2, 3}) + scan({1, 2, 3}) + scan({1, 2, 3}) +
             kEnd,
         12 * 128, 12, 36, 2},
        {"nothing after the end of the picture",
         kStart + kProgressive420 + scan({1, 2, 3}) + kEnd + scan({1, 2, 3}), 12 * 128, 12, 12},
        {"a second frame header ends the walk", kStart + kProgressive420 + kFrame420 + scan({1, 2, 3}),
         12 * 128, 12, 0},
    };
    for (const CostCase& c : cases) {
        SCOPED_TRACE(c.name);
        const JpegDecodeCost cost = costOf(c.file, c.passLimit, 5);
        EXPECT_EQ(cost.coefficientBytes, c.coefficientBytes);
        EXPECT_EQ(cost.blocks, c.blocks);
        EXPECT_EQ(cost.blockVisits, c.blockVisits);
    }
}

// Headers that claim more bytes than they have, or files that end inside
// them: every length is checked before the bytes behind it are read, and
// only what is whole counts.
TEST(JpegDecodeCost, ShortHeadersAndCutFilesCountOnlyWhatIsWhole) {
    const std::string wholeFrame = kStart + kProgressive420;
    std::vector<std::pair<std::string, std::string>> files = {
        {"empty", ""},
        {"start marker only", kStart},
        {"frame header of two bytes", kStart + segment(0xC2, std::string("\x08\x00", 2))},
        {"frame header of length 0", kStart + std::string("\xFF\xC2\x00\x00", 4) + kEnd},
        {"frame header of length 1", kStart + std::string("\xFF\xC2\x00\x01\x08", 5)},
        {"frame header of five bytes", kStart + segment(0xC2, std::string("\x08\x00\x10\x00\x20", 5))},
        {"three components, one described",
         kStart + segment(0xC2, std::string("\x08\x00\x10\x00\x20\x03\x01\x22\x00", 9)) + scan({1})},
        {"scan before the frame", kStart + scan({1, 2, 3}) + kProgressive420},
    };
    for (std::size_t cut = 1; cut < kProgressive420.size(); ++cut)
        files.emplace_back("frame cut after " + std::to_string(cut) + " bytes",
                           kStart + kProgressive420.substr(0, cut));
    for (const auto& [name, file] : files) {
        SCOPED_TRACE(name);
        const JpegDecodeCost cost = costOf(file, 64);
        EXPECT_EQ(cost.coefficientBytes, 0);
        EXPECT_EQ(cost.blockVisits, 0);
    }
    // A frame that is whole counts even when the scan header after it is
    // short or cut.
    const std::pair<std::string, std::string> shortScans[] = {
        {"scan header of no bytes", wholeFrame + segment(0xDA, "")},
        {"scan header naming more components than it holds", wholeFrame + segment(0xDA, "\x03\x01")},
        {"scan header cut", wholeFrame + scan({1, 2, 3}).substr(0, 7)},
        {"file ends in a marker", wholeFrame + "\xFF"},
    };
    for (const auto& [name, file] : shortScans) {
        SCOPED_TRACE(name);
        const JpegDecodeCost cost = costOf(file, 64);
        EXPECT_EQ(cost.coefficientBytes, 12 * 128);
        EXPECT_EQ(cost.blockVisits, 0);
    }
}

// The largest frame there is: 65535 x 65535 with four components at the
// largest sampling factors, counted without overflow.
TEST(JpegDecodeCost, LargestFrame) {
    const JpegDecodeCost cost = costOf(
        kStart + frame(0xC2, 65535, 65535, {{1, 0xFF}, {2, 0xFF}, {3, 0xFF}, {4, 0xFF}}) + scan({1, 2, 3, 4}),
        64);
    const long long perComponent = 8192LL * 8192;  // 65535 / 8, rounded up
    EXPECT_EQ(cost.blocks, 4 * perComponent);
    EXPECT_EQ(cost.coefficientBytes, 4 * perComponent * 128);
    EXPECT_EQ(cost.blockVisits, 4 * perComponent);
}

}  // namespace
}  // namespace sorvane
