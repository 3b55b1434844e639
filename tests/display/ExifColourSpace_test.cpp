// A camera set to Adobe RGB writes JPEGs without a profile and says so in
// Exif: the pane shows their colours in sRGB. Exif's word counts only where
// the file carries no profile of its own.
#include <ostream>
#include <string>

#include <QColor>
#include <QColorSpace>
#include <QColorTransform>
#include <QImage>
#include <QSize>
#include <QStringList>

#include <gtest/gtest.h>

#include "display/core/ComposePicture.h"
#include "tests/display/ComposedColour.h"
#include "tests/display/TestPictures.h"
#include "tests/display/ToolPictures.h"
#include "tests/support/Pixels.h"
#include "tests/support/TempTree.h"

namespace sorvane {
namespace {

const QColor kStored(100, 150, 200);

QColor adobeRgbInSrgb(QColor stored) {
    return QColorSpace(QColorSpace::AdobeRgb).transformationToColorSpace(QColorSpace::SRgb).map(stored);
}

struct ExifCase {
    const char* name;
    // What exiftool writes into a JPEG of kStored without a profile.
    QStringList tags;
    bool shownAsAdobeRgb;
};

void PrintTo(const ExifCase& c, std::ostream* os) { *os << c.name; }

class ExifColourSpace : public testing::TestWithParam<ExifCase> {};

TEST_P(ExifColourSpace, DecidesHowTheColoursAreShown) {
    const ExifCase& c = GetParam();
    test::TempTree tree;
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(kStored);
    const std::string path = tree.writeFile("picture.jpg", test::encodeImage(image, "jpeg", 100));
    if (!c.tags.isEmpty()) {
        ASSERT_TRUE(test::runTool("exiftool", QStringList{"-q", "-overwrite_original"} + c.tags +
                                                  QStringList{QString::fromStdString(path)}));
    }
    const QColor expected = c.shownAsAdobeRgb ? adobeRgbInSrgb(kStored) : kStored;
    ASSERT_FALSE(test::colourNear(adobeRgbInSrgb(kStored), kStored, 12));
    test::expectComposedColour(path, expected, 4);
}

INSTANTIATE_TEST_SUITE_P(
    Recorded, ExifColourSpace,
    testing::Values(ExifCase{"NoExif", {}, false},
                    ExifCase{"Srgb", {"-ExifIFD:ColorSpace=sRGB", "-InteropIFD:InteropIndex=R98"}, false},
                    // The DCF rule for Adobe RGB.
                    ExifCase{"UncalibratedR03",
                             {"-ExifIFD:ColorSpace=Uncalibrated", "-InteropIFD:InteropIndex=R03"},
                             true},
                    // As some cameras write it.
                    ExifCase{"AdobeRgbValue", {"-ExifIFD:ColorSpace#=2"}, true},
                    // Uncalibrated alone says nothing of the colours.
                    ExifCase{"UncalibratedAlone", {"-ExifIFD:ColorSpace=Uncalibrated"}, false},
                    // The file's own profile (sRGB here) wins over Exif's word.
                    ExifCase{"R03WithSrgbProfile",
                             {"-ExifIFD:ColorSpace=Uncalibrated", "-InteropIFD:InteropIndex=R03",
                              "-ICC_Profile<=/usr/share/color/icc/sRGB.icc"},
                             false}),
    [](const testing::TestParamInfo<ExifCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace sorvane
