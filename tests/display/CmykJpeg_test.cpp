// CMYK JPEGs, as print workflows and Photoshop write them (inverted inks
// behind an Adobe marker): with an embedded CMYK profile their colours are
// those of the profile; without one, those of the plain ink formula.
#include <ostream>
#include <string>

#include <QColor>
#include <QImage>
#include <QSize>

#include <gtest/gtest.h>

#include "display/core/ComposePicture.h"
#include "display/core/RasterPicture.h"
#include "tests/display/CmykJpegFile.h"
#include "tests/display/TestPictures.h"
#include "tests/support/Pixels.h"
#include "tests/support/TempTree.h"

namespace sorvane {
namespace {

// Cyan 60 %, magenta 20 %, black 10 %; and magenta 80 %, yellow 100 %.
const test::Ink kBlueInk{153, 51, 0, 26};
const test::Ink kOrangeInk{0, 204, 255, 0};
// Ghostscript's default CMYK profile (from libgs-common).
const char* const kProfile = "/usr/share/color/icc/ghostscript/default_cmyk.icc";

struct CmykCase {
    const char* name;
    bool withProfile;
    int orientation;  // 1: as stored, 6: a quarter turn clockwise
    QSize upright;
    QColor topLeft;
    QColor bottomRight;
};

void PrintTo(const CmykCase& c, std::ostream* os) { *os << c.name; }

class CmykJpegs : public testing::TestWithParam<CmykCase> {};

TEST_P(CmykJpegs, ShowTheirColoursUpright) {
    const CmykCase& c = GetParam();
    const std::string profile = c.withProfile ? test::readWholeFile(kProfile) : std::string();
    ASSERT_TRUE(!c.withProfile || !profile.empty()) << kProfile;
    std::string jpeg = test::cmykJpeg(64, 48, kBlueInk, kOrangeInk, profile);
    if (c.orientation != 1) jpeg = test::withExifOrientation(jpeg, c.orientation);
    test::TempTree tree;
    const std::string path = tree.writeFile("print.jpg", jpeg);
    const RasterPicture picture = LoadRasterPicture(path);
    ASSERT_TRUE(picture.isRaster());
    ASSERT_EQ(picture.size(), c.upright);

    // Reduced to half, and at its own size as the viewer shows it.
    for (int divisor : {2, 1}) {
        SCOPED_TRACE(divisor);
        const QSize pane = c.upright / divisor;
        QImage buffer(pane, QImage::Format_RGB32);
        composeFitted(buffer, pane, path);
        EXPECT_TRUE(test::colourNear(buffer.pixelColor(1, 1), c.topLeft, 4));
        EXPECT_TRUE(
            test::colourNear(buffer.pixelColor(pane.width() - 2, pane.height() - 2), c.bottomRight, 4));
    }
}

// With the profile: the values Little CMS's transicc gives for these inks
// (perceptual intent, to sRGB). Without: each channel is the share of
// light that its ink and the black ink let through.
const QColor kBlueByProfile(89, 156, 202);
const QColor kOrangeByProfile(241, 93, 43);
const QColor kBlueByFormula(92, 183, 229);
const QColor kOrangeByFormula(255, 51, 0);

INSTANTIATE_TEST_SUITE_P(
    Shown, CmykJpegs,
    testing::Values(CmykCase{"WithProfile", true, 1, {64, 48}, kBlueByProfile, kOrangeByProfile},
                    CmykCase{"WithProfileTurned", true, 6, {48, 64}, kBlueByProfile, kOrangeByProfile},
                    CmykCase{"WithoutProfile", false, 1, {64, 48}, kBlueByFormula, kOrangeByFormula}),
    [](const testing::TestParamInfo<CmykCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace sorvane
