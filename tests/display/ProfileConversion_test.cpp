// Little CMS converts pictures held in any of the formats that decoders
// give, their alpha kept as it was.
#include <ostream>
#include <string>

#include <QByteArray>
#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include "display/core/ProfileConversion.h"
#include "tests/display/ColourProfileFiles.h"
#include "tests/support/Pixels.h"

namespace sorvane {
namespace {

// (100, 150, 200) of Adobe RGB (1998) is (66, 151, 203) in sRGB.
const QColor kStored(100, 150, 200);
const QColor kInSrgb(66, 151, 203);

struct FormatCase {
    const char* name;
    QImage::Format format;
    int alpha;
    int tolerance;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class ConvertedFormats : public testing::TestWithParam<FormatCase> {};

TEST_P(ConvertedFormats, GiveTheColoursWithTheirAlpha) {
    const FormatCase& c = GetParam();
    QImage image(7, 5, c.format);
    image.fill(QColor(kStored.red(), kStored.green(), kStored.blue(), c.alpha));
    const QByteArray profile = QByteArray::fromStdString(test::adobeRgbTableProfile());
    const QImage converted = convertedFromProfile(image, profile);
    ASSERT_FALSE(converted.isNull());
    EXPECT_EQ(converted.size(), image.size());
    const QColor expected(kInSrgb.red(), kInSrgb.green(), kInSrgb.blue(), c.alpha);
    for (QPoint at : {QPoint(0, 0), QPoint(6, 4)})
        EXPECT_TRUE(test::colourNear(converted.pixelColor(at), expected, c.tolerance)) << at.x();
    // The picture converted is left as it was.
    EXPECT_TRUE(test::colourNear(image.pixelColor(0, 0),
                                 QColor(kStored.red(), kStored.green(), kStored.blue(), c.alpha),
                                 c.tolerance));
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ConvertedFormats,
    testing::Values(FormatCase{"Opaque", QImage::Format_RGB32, 255, 3},
                    FormatCase{"Translucent", QImage::Format_ARGB32, 128, 3},
                    FormatCase{"FaintlyTranslucent", QImage::Format_ARGB32, 20, 4},
                    FormatCase{"Premultiplied", QImage::Format_ARGB32_Premultiplied, 128, 4},
                    FormatCase{"ThreeBytes", QImage::Format_RGB888, 255, 3},
                    FormatCase{"SixteenBitsTranslucent", QImage::Format_RGBA64, 128, 3},
                    FormatCase{"ByteOrderRgba", QImage::Format_RGBA8888, 200, 3}),
    [](const testing::TestParamInfo<FormatCase>& param) { return std::string(param.param.name); });

// Grey pixels under a grey profile of gamma 1.0: 128 of 255 is linear
// light, 1.055 * (128/255)^(1/2.4) - 0.055 of full scale in sRGB.
// A picture as large as a pane is converted by several threads, each a band
// of rows: every row comes out as that row alone would, whichever thread
// had it, and the picture converted is left as it was, even where it
// shares its pixels with the result.
TEST(ConvertedLargePicture, EveryRowAsOnItsOwn) {
    const QByteArray profile = QByteArray::fromStdString(test::adobeRgbTableProfile());
    QImage image(1500, 1000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(y % 256, (y / 4) % 256, x % 256));
    const QImage before = image.copy();
    const QImage converted = convertedFromProfile(image, profile);
    ASSERT_EQ(converted.size(), image.size());
    EXPECT_EQ(image, before);
    for (int y = 0; y < image.height(); ++y) {
        const QImage row = convertedFromProfile(image.copy(0, y, image.width(), 1), profile);
        ASSERT_EQ(row.width(), image.width());
        for (int x = 0; x < image.width(); x += 101)
            ASSERT_EQ(converted.pixel(x, y), row.pixel(x, 0)) << x << "," << y;
    }
}

TEST(ConvertedGrey, IsOpaqueSrgbGrey) {
    const QByteArray profile = QByteArray::fromStdString(test::linearGreyTableProfile());
    for (QImage::Format format : {QImage::Format_Grayscale8, QImage::Format_Grayscale16}) {
        SCOPED_TRACE(format);
        QImage grey(5, 3, format);
        grey.fill(QColor(128, 128, 128));
        const QImage converted = convertedFromProfile(grey, profile);
        ASSERT_FALSE(converted.isNull());
        EXPECT_TRUE(test::colourNear(converted.pixelColor(4, 2), QColor(188, 188, 188), 2));
    }
}

// What the profile does not describe is not converted.
TEST(ConvertedMismatch, IsNull) {
    QImage colour(4, 4, QImage::Format_RGB32);
    colour.fill(kStored);
    EXPECT_TRUE(
        convertedFromProfile(colour, QByteArray::fromStdString(test::linearGreyTableProfile())).isNull());
    EXPECT_TRUE(convertedFromProfile(colour, QByteArray("not a profile")).isNull());
    EXPECT_TRUE(convertedFromProfile(colour, {}).isNull());
    EXPECT_TRUE(
        convertedFromProfile(QImage(), QByteArray::fromStdString(test::adobeRgbTableProfile())).isNull());
    // A grey profile is no screen that colour pictures are converted into.
    EXPECT_FALSE(convertsInto(QByteArray::fromStdString(test::linearGreyTableProfile())));
    EXPECT_TRUE(convertsInto(QByteArray::fromStdString(test::adobeRgbTableProfile())));
}

}  // namespace
}  // namespace sorvane
