// Pictures that record a colour space other than sRGB are shown in sRGB:
// the pane shows the sRGB values of their colours.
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
#include "tests/display/TestPictures.h"
#include "tests/display/ToolPictures.h"
#include "tests/support/Pixels.h"
#include "tests/support/TempTree.h"

namespace sorvane {
namespace {

// The colour (100, 150, 200) of each colour space in sRGB, as the
// colour spaces' primaries and transfer functions give it.
const QColor kStored(100, 150, 200);
const QColor kDisplayP3InSrgb(84, 152, 205);
const QColor kAdobeRgbInSrgb(66, 151, 203);

// A PNG of kStored that records `space`.
std::string pngIn(QColorSpace::NamedColorSpace space) {
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(kStored);
    image.setColorSpace(space);
    return test::encodeImage(image, "png");
}

// A PNG of kStored that describes its colours by chunks, not a profile:
// gAMA (1/2.2) and cHRM with Display P3's primaries and D65.
std::string pngWithChromaticities() {
    std::string rows;
    for (int y = 0; y < 8; ++y) {
        rows += '\0';
        for (int x = 0; x < 8; ++x)
            rows += {static_cast<char>(kStored.red()), static_cast<char>(kStored.green()),
                     static_cast<char>(kStored.blue())};
    }
    // qCompress puts the length in front of the zlib stream.
    const std::string compressed = qCompress(QByteArray::fromStdString(rows)).sliced(4).toStdString();
    std::string chromaticities = "cHRM";
    for (unsigned v : {31270U, 32900U, 68000U, 32000U, 26500U, 69000U, 15000U, 6000U})
        chromaticities += test::bigEndian32(v);
    return std::string("\x89PNG\r\n\x1A\n", 8) +
           test::pngChunk("IHDR" + test::bigEndian32(8) + test::bigEndian32(8) +
                          std::string("\x08\x02\x00\x00\x00", 5)) +
           test::pngChunk("gAMA" + test::bigEndian32(45455)) + test::pngChunk(chromaticities) +
           test::pngChunk("IDAT" + compressed) + test::pngChunk("IEND");
}

// A JPEG of kStored that carries the Adobe RGB (1998) compatible profile
// that Debian's icc-profiles-free ships, embedded by exiftool.
std::string jpegWithProfileFile(const char* profile) {
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(kStored);
    test::TempTree work;
    const std::string path = work.writeFile("picture.jpg", test::encodeImage(image, "jpeg", 100));
    if (!test::runTool("exiftool", {"-q", "-overwrite_original", QString("-ICC_Profile<=") + profile,
                                    QString::fromStdString(path)}))
        return {};
    return test::readWholeFile(path);
}

struct ColourCase {
    const char* name;
    std::function<std::string()> file;
    QColor shown;
    int tolerance;
};

void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }

class RecordedColourSpaces : public testing::TestWithParam<ColourCase> {};

TEST_P(RecordedColourSpaces, PaneShowsTheirSrgbValues) {
    const ColourCase& c = GetParam();
    const std::string bytes = c.file();
    ASSERT_FALSE(bytes.empty());
    test::TempTree tree;
    const std::string path = tree.writeFile("picture", bytes);
    // Reduced to half, and at its own size as the viewer shows it.
    for (QSize pane : {QSize(16, 12), QSize(32, 24)}) {
        SCOPED_TRACE(pane.width());
        QImage buffer(pane, QImage::Format_RGB32);
        composeFitted(buffer, pane, path);
        EXPECT_TRUE(test::colourNear(buffer.pixelColor(1, 1), c.shown, c.tolerance));
    }
}

std::string writtenByQt(QColorSpace::NamedColorSpace space, const char* format) {
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(kStored);
    image.setColorSpace(space);
    return test::encodeImage(image, format, 100);
}

INSTANTIATE_TEST_SUITE_P(
    Converted, RecordedColourSpaces,
    testing::Values(
        ColourCase{"PngDisplayP3", [] { return pngIn(QColorSpace::DisplayP3); }, kDisplayP3InSrgb, 3},
        ColourCase{"PngAdobeRgb", [] { return pngIn(QColorSpace::AdobeRgb); }, kAdobeRgbInSrgb, 3},
        ColourCase{"JpegDisplayP3", [] { return writtenByQt(QColorSpace::DisplayP3, "jpeg"); },
                   kDisplayP3InSrgb, 4},
        ColourCase{"TiffAdobeRgb", [] { return writtenByQt(QColorSpace::AdobeRgb, "tiff"); }, kAdobeRgbInSrgb,
                   3},
        ColourCase{"WebPDisplayP3", [] { return writtenByQt(QColorSpace::DisplayP3, "webp"); },
                   kDisplayP3InSrgb, 4},
        ColourCase{"JpegWithIccProfilesFreeAdobeRgb",
                   [] { return jpegWithProfileFile("/usr/share/color/icc/compatibleWithAdobeRGB1998.icc"); },
                   kAdobeRgbInSrgb, 4},
        // Display P3's primaries with a plain gamma of 2.2.
        ColourCase{"PngChromaticitiesAndGamma", pngWithChromaticities, QColor(83, 153, 206), 3},
        ColourCase{"SrgbPngUnchanged", [] { return pngIn(QColorSpace::SRgb); }, kStored, 1},
        ColourCase{"HeicDisplayP3Profile",
                   [] { return test::encodeWithTool(test::heicLossless(), pngIn(QColorSpace::DisplayP3)); },
                   kDisplayP3InSrgb, 4},
        ColourCase{"AvifAdobeRgbProfile",
                   [] { return test::encodeWithTool(test::avifLossless(), pngIn(QColorSpace::AdobeRgb)); },
                   kAdobeRgbInSrgb, 4},
        // The primaries and transfer as codes (nclx), no profile.
        ColourCase{"AvifDisplayP3Codes",
                   [] {
                       return test::encodeWithTool(test::avifLossless({"--ignore-icc", "--cicp", "12/13/0"}),
                                                   pngIn(QColorSpace::DisplayP3));
                   },
                   kDisplayP3InSrgb, 4},
        ColourCase{"JxlAdobeRgbProfile",
                   [] { return test::encodeWithTool(test::jxlLossless(), pngIn(QColorSpace::AdobeRgb)); },
                   kAdobeRgbInSrgb, 4},
        ColourCase{
            "JxlDisplayP3Lossy",
            [] {
                return test::encodeWithTool({"cjxl", {"-d", "0.5"}, "jxl"}, pngIn(QColorSpace::DisplayP3));
            },
            kDisplayP3InSrgb, 5}),
    [](const testing::TestParamInfo<ColourCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace sorvane
