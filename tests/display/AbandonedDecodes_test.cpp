// A decode that is no longer wanted stops at the next read of its file,
// instead of reading and decoding the picture to its end.
#include <atomic>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include <QImage>

#include <gtest/gtest.h>

#include "display/core/BufferedFile.h"
#include "display/core/ScaledDecoders.h"
#include "platform/ReadOnlyFile.h"
#include "tests/display/BmpFile.h"
#include "tests/display/GifFile.h"
#include "tests/display/TestPictures.h"
#include "tests/support/TempTree.h"

namespace sorvane {
namespace {

// The real picture file, whose abandon flag is set as its read number
// `abandonAfter` + 1 begins (never when 0); it counts the reads and the
// bytes they gave.
class AbandonedFile : public BufferedFile {
public:
    explicit AbandonedFile(int abandonAfter) : abandonAfter_(abandonAfter) { abandonWhenSet(&abandon_); }

    int reads = 0;
    int readsAfterAbandon = 0;
    qint64 bytes = 0;

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        if (abandonAfter_ > 0 && reads == abandonAfter_) abandon_ = true;
        ++reads;
        if (abandon_) ++readsAfterAbandon;
        const qint64 got = BufferedFile::readData(data, maxSize);
        if (got > 0) bytes += got;
        return got;
    }

private:
    int abandonAfter_;
    std::atomic<bool> abandon_{false};
};

struct AbandonCase {
    const char* name;
    const char* format;
    std::string (*file)();
    int abandonAfter;
};

void PrintTo(const AbandonCase& c, std::ostream* out) { *out << c.name; }

class AbandonedDecode : public testing::TestWithParam<AbandonCase> {
protected:
    test::TempTree tree;
};

TEST_P(AbandonedDecode, StopsAtTheNextReadWithNothingShown) {
    const AbandonCase& c = GetParam();
    const std::string bytes = c.file();
    ASSERT_GT(bytes.size(), 4U * static_cast<std::size_t>(BufferedFile::kBufferBytes));
    const std::string path = tree.writeFile("picture", bytes);
    const QSize target(120, 90);

    // Wanted to its end, the file decodes.
    AbandonedFile whole(0);
    ASSERT_TRUE(whole.openFile(platform::ReadOnlyFile::open(path)));
    const std::optional<QImage> decoded = decodeScaledDirectly(c.format, whole, target);
    ASSERT_TRUE(decoded.has_value());
    ASSERT_EQ(decoded->size(), target);
    EXPECT_GE(whole.bytes, static_cast<qint64>(bytes.size()) * 9 / 10);

    AbandonedFile abandoned(c.abandonAfter);
    ASSERT_TRUE(abandoned.openFile(platform::ReadOnlyFile::open(path)));
    const std::optional<QImage> stopped = decodeScaledDirectly(c.format, abandoned, target);
    ASSERT_TRUE(stopped.has_value()) << "an abandoned decode goes on to no other reader";
    EXPECT_TRUE(stopped->isNull());
    EXPECT_LE(abandoned.readsAfterAbandon, 2) << "reads after it was abandoned";
    EXPECT_LT(abandoned.bytes, static_cast<qint64>(bytes.size()) / 4);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, AbandonedDecode,
    testing::Values(AbandonCase{"WebpLossless", "webp",
                                [] { return test::encodeImage(test::noiseImage(1400, 1000), "webp", 100); },
                                2},
                    AbandonCase{"WebpLossy", "webp",
                                [] { return test::encodeImage(test::noiseImage(2400, 1800), "webp", 95); },
                                2},
                    AbandonCase{"Gif", "gif", [] { return test::gifOf(test::noiseImage(1600, 1200)); }, 40},
                    AbandonCase{"GifInterlaced", "gif",
                                [] {
                                    return test::gifOf(test::noiseImage(1600, 1200), {{}, true});
                                },
                                40}),
    [](const testing::TestParamInfo<AbandonCase>& param) { return std::string(param.param.name); });

// Two bytes of run-length codes can end a BMP of any height, leaving all
// its rows to be finished without a read: the decode still stops soon
// after it is abandoned.
TEST(AbandonedDecodeOfFewCodes, StopsWhileRowsAreFinished) {
    test::TempTree tree;
    test::BmpLayout b;
    b.bits = 8;
    b.compression = 1;
    b.width = 64;
    b.height = 200000;
    b.palette = {qRgb(10, 200, 30)};
    b.coloursUsed = 1;
    b.pixels = std::string("\0\1", 2);
    const std::string path = tree.writeFile("tall.bmp", test::bmpFile(b));

    AbandonedFile whole(0);
    ASSERT_TRUE(whole.openFile(platform::ReadOnlyFile::open(path)));
    const std::optional<QImage> decoded = decodeScaledDirectly("bmp", whole, QSize(60, 90));
    ASSERT_TRUE(decoded.has_value());
    ASSERT_EQ(decoded->size(), QSize(60, 90));
    EXPECT_EQ(decoded->pixel(30, 45), qRgb(10, 200, 30));
    ASSERT_GT(whole.reads, 20);

    AbandonedFile abandoned(whole.reads / 2);
    ASSERT_TRUE(abandoned.openFile(platform::ReadOnlyFile::open(path)));
    const std::optional<QImage> stopped = decodeScaledDirectly("bmp", abandoned, QSize(60, 90));
    ASSERT_TRUE(stopped.has_value());
    EXPECT_TRUE(stopped->isNull());
    EXPECT_LE(abandoned.readsAfterAbandon, 2);
}

}  // namespace
}  // namespace sorvane
