// The WebP decoder fed a piece of the file at a time: the colour profile,
// which comes before the picture data, is found however many pieces it
// takes.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include <QBuffer>
#include <QColorSpace>
#include <QImage>

#include <gtest/gtest.h>

#include "display/core/BufferedFile.h"
#include "display/core/ScaledDecoders.h"
#include "tests/display/SmoothReference.h"
#include "tests/display/TestPictures.h"

namespace sorvane {
namespace {

void putLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::string chunk(const char* name, const std::string& payload) {
    std::string out(name, 4);
    putLittleEndian(out, static_cast<std::uint32_t>(payload.size()), 4);
    out += payload;
    if (payload.size() % 2 == 1) out.push_back('\0');
    return out;
}

// A profile of Display P3, its header's size grown by `padding` bytes.
QByteArray paddedProfile(qsizetype padding) {
    QByteArray profile = QColorSpace(QColorSpace::DisplayP3).iccProfile() + QByteArray(padding, '\0');
    const auto size = static_cast<std::uint32_t>(profile.size());
    for (int i = 0; i < 4; ++i) profile[i] = static_cast<char>(size >> (24 - 8 * i));
    return profile;
}

// `simple` (a WebP of one VP8 or VP8L chunk) in the extended form, with
// `profile` in an ICCP chunk before the picture.
std::string withProfile(const std::string& simple, QSize size, const QByteArray& profile) {
    std::string header;
    header.push_back('\x20');  // an ICC profile follows
    header.append(3, '\0');
    putLittleEndian(header, static_cast<std::uint32_t>(size.width() - 1), 3);
    putLittleEndian(header, static_cast<std::uint32_t>(size.height() - 1), 3);
    const std::string body =
        "WEBP" + chunk("VP8X", header) + chunk("ICCP", profile.toStdString()) + simple.substr(12);
    std::string file = "RIFF";
    putLittleEndian(file, static_cast<std::uint32_t>(body.size()), 4);
    return file + body;
}

struct ProfileCase {
    const char* name;
    qsizetype padding;
    bool profileUsed;
};

void PrintTo(const ProfileCase& c, std::ostream* out) { *out << c.name; }

class WebpProfile : public testing::TestWithParam<ProfileCase> {};

TEST_P(WebpProfile, IsFoundBeforeThePictureData) {
    const ProfileCase& c = GetParam();
    const QImage original = test::scene({301, 203}, false);
    const QByteArray profile = paddedProfile(c.padding);
    const std::string bytes = withProfile(test::encodeImage(original, "webp", 100), original.size(), profile);
    QByteArray data = QByteArray::fromStdString(bytes);
    QBuffer buffer(&data);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    const std::optional<QImage> direct = decodeScaledDirectly("webp", buffer, QSize(97, 61));
    ASSERT_TRUE(direct.has_value());
    ASSERT_EQ(direct->size(), QSize(97, 61));
    EXPECT_LE(test::differenceOf(*direct, test::naiveReduction(bytes, QSize(97, 61))).mean, 2.5);
    if (c.profileUsed) {
        EXPECT_EQ(direct->colorSpace(), QColorSpace(QColorSpace::DisplayP3));
    } else {
        EXPECT_FALSE(direct->colorSpace().isValid());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, WebpProfile,
    testing::Values(ProfileCase{"Small", 0, true},
                    ProfileCase{"LongerThanAPiece", BufferedFile::kBufferBytes * 3 / 2, true},
                    // Beyond the head that is searched: the picture without it.
                    ProfileCase{"LongerThanTheHeadSearched", 5 * 1024 * 1024, false}),
    [](const testing::TestParamInfo<ProfileCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace sorvane
