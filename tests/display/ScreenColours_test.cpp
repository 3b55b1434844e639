// On a screen whose desktop gives an ICC profile, pictures are shown in
// the screen's colours: the pane holds the values that, through the
// screen's profile, give the pictures' colours.
#include <functional>
#include <ostream>
#include <string>

#include <QByteArray>
#include <QColor>
#include <QColorSpace>
#include <QImage>
#include <QSize>

#include <gtest/gtest.h>

#include "display/core/ComposePicture.h"
#include "display/core/ScreenColours.h"
#include "tests/display/ColourProfileFiles.h"
#include "tests/display/ComposedColour.h"
#include "tests/display/TestPictures.h"
#include "tests/support/Pixels.h"
#include "tests/support/TempTree.h"

namespace sorvane {
namespace {

// The colour (100, 150, 200) of Adobe RGB (1998) is (66, 151, 203) in
// sRGB; on an Adobe RGB screen it is shown by its own values.
const QColor kStored(100, 150, 200);
const QColor kAdobeRgbInSrgb(66, 151, 203);
const QColor kDisplayP3InSrgb(84, 152, 205);

// A PNG of `colour` that records `space`, none when invalid.
std::string pngOf(QColor colour, const QColorSpace& space = {}) {
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(colour);
    if (space.isValid()) image.setColorSpace(space);
    return test::encodeImage(image, "png");
}

// A JPEG of kStored that carries the Adobe RGB profile of lookup tables.
std::string jpegWithAdobeRgbTable() {
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(kStored);
    return test::jpegWithProfile(test::encodeImage(image, "jpeg", 100), test::adobeRgbTableProfile());
}

std::string srgbAsProfile() { return QColorSpace(QColorSpace::SRgb).iccProfile().toStdString(); }

std::string cmykProfile() { return test::readWholeFile("/usr/share/color/icc/ghostscript/default_cmyk.icc"); }

std::string damagedProfile() { return test::adobeRgbMatrixProfile().substr(0, 200); }

struct ScreenCase {
    const char* name;
    std::function<std::string()> screenProfile;
    // Whether the screen's colours are other than sRGB.
    bool ownColours;
    std::function<std::string()> picture;
    QColor shown;
    int tolerance;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class PicturesOnScreen : public testing::TestWithParam<ScreenCase> {
protected:
    void TearDown() override { setScreenColours(ScreenColours()); }
};

TEST_P(PicturesOnScreen, ShowTheValuesOfTheScreensColours) {
    const ScreenCase& c = GetParam();
    const std::string profile = c.screenProfile();
    ASSERT_FALSE(profile.empty());
    const ScreenColours screen = ScreenColours::ofProfile(QByteArray::fromStdString(profile));
    EXPECT_EQ(screen.profile().isEmpty(), !c.ownColours);
    setScreenColours(screen);

    const std::string bytes = c.picture();
    ASSERT_FALSE(bytes.empty());
    test::TempTree tree;
    const std::string path = tree.writeFile("picture", bytes);
    test::expectComposedColour(path, c.shown, c.tolerance);
}

// The same pictures on a screen that Qt's colour spaces describe (a matrix
// and curves) and on one of lookup tables, which only Little CMS applies.
const std::function<std::string()> kAdobeRgbScreens[] = {test::adobeRgbMatrixProfile,
                                                         test::adobeRgbTableProfile};

INSTANTIATE_TEST_SUITE_P(
    Screens, PicturesOnScreen,
    testing::Values(
        ScreenCase{"MatrixScreenUntaggedPicture", kAdobeRgbScreens[0], true,
                   [] { return pngOf(kAdobeRgbInSrgb); }, kStored, 3},
        ScreenCase{"MatrixScreenSrgbPicture", kAdobeRgbScreens[0], true,
                   [] { return pngOf(kAdobeRgbInSrgb, QColorSpace(QColorSpace::SRgb)); }, kStored, 3},
        ScreenCase{"MatrixScreenItsOwnColours", kAdobeRgbScreens[0], true,
                   [] { return pngOf(kStored, QColorSpace(QColorSpace::AdobeRgb)); }, kStored, 2},
        ScreenCase{"MatrixScreenTablePicture", kAdobeRgbScreens[0], true, jpegWithAdobeRgbTable, kStored, 3},
        ScreenCase{"TableScreenUntaggedPicture", kAdobeRgbScreens[1], true,
                   [] { return pngOf(kAdobeRgbInSrgb); }, kStored, 3},
        ScreenCase{"TableScreenItsOwnColours", kAdobeRgbScreens[1], true,
                   [] { return pngOf(kStored, QColorSpace(QColorSpace::AdobeRgb)); }, kStored, 3},
        ScreenCase{"TableScreenTablePicture", kAdobeRgbScreens[1], true, jpegWithAdobeRgbTable, kStored, 3},
        // Profiles that are sRGB, or that pictures cannot be converted
        // into, leave the screen in sRGB.
        ScreenCase{"SrgbScreen", srgbAsProfile, false, [] { return pngOf(kStored); }, kStored, 1},
        ScreenCase{"CmykProfileIsNoScreen", cmykProfile, false,
                   [] { return pngOf(kStored, QColorSpace(QColorSpace::DisplayP3)); }, kDisplayP3InSrgb, 3},
        ScreenCase{"DamagedProfileIsNoScreen", damagedProfile, false,
                   [] { return pngOf(kStored, QColorSpace(QColorSpace::AdobeRgb)); }, kAdobeRgbInSrgb, 3}),
    [](const testing::TestParamInfo<ScreenCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace sorvane
