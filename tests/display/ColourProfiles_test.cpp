// Pictures that record a colour space other than sRGB are shown in sRGB:
// the pane shows the sRGB values of their colours.
#include <atomic>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <QByteArray>
#include <QColor>
#include <QColorSpace>
#include <QImage>
#include <QRect>
#include <QSize>

#include <gtest/gtest.h>

#include "display/core/ComposePicture.h"
#include "display/core/PictureColours.h"
#include "display/core/RasterPicture.h"
#include "tests/display/ColourProfileFiles.h"
#include "tests/display/ComposedColour.h"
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

// A picture of kStored in `format` that carries `profile`, put in by hand:
// Qt's writers leave out a profile that its colour spaces cannot apply.
std::string carrying(const char* format, const std::string& profile) {
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(kStored);
    const std::string written = test::encodeImage(image, format, 100);
    if (profile.empty() || written.empty()) return {};
    if (std::string(format) == "jpeg") return test::jpegWithProfile(written, profile);
    if (std::string(format) == "webp") return test::webpWithProfile(written, 32, 24, profile);
    return test::pngWithProfile(written, profile);
}

// The grey kStoredGrey stands for linear light under a grey profile of
// gamma 1.0: in sRGB, 1.055 * (128/255)^(1/2.4) - 0.055 of full scale.
const int kStoredGrey = 128;
const QColor kLinearGreyInSrgb(188, 188, 188);

std::string greyCarrying(const char* format, const std::string& profile) {
    QImage image(32, 24, QImage::Format_Grayscale8);
    image.fill(QColor(kStoredGrey, kStoredGrey, kStoredGrey));
    const std::string written = test::encodeImage(image, format, 100);
    if (profile.empty() || written.empty()) return {};
    if (std::string(format) == "jpeg") return test::jpegWithProfile(written, profile);
    return test::pngWithProfile(written, profile);
}

// The profile of lookup tables cut short: its header claims tags that are
// not there.
std::string damagedTableProfile() { return test::adobeRgbTableProfile().substr(0, 300); }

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
    test::expectComposedColour(path, c.shown, c.tolerance);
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
        // Profiles of lookup tables, which Little CMS applies.
        ColourCase{"JpegAdobeRgbTable", [] { return carrying("jpeg", test::adobeRgbTableProfile()); },
                   kAdobeRgbInSrgb, 3},
        ColourCase{"PngAdobeRgbTable", [] { return carrying("png", test::adobeRgbTableProfile()); },
                   kAdobeRgbInSrgb, 3},
        ColourCase{"WebPAdobeRgbTable", [] { return carrying("webp", test::adobeRgbTableProfile()); },
                   kAdobeRgbInSrgb, 3},
        ColourCase{"AvifAdobeRgbTable",
                   [] {
                       return test::encodeWithTool(test::avifLossless(),
                                                   carrying("png", test::adobeRgbTableProfile()));
                   },
                   kAdobeRgbInSrgb, 4},
        ColourCase{"JxlAdobeRgbTable",
                   [] {
                       return test::encodeWithTool(test::jxlLossless(),
                                                   carrying("png", test::adobeRgbTableProfile()));
                   },
                   kAdobeRgbInSrgb, 4},
        ColourCase{"GreyJpegLinearCurve", [] { return greyCarrying("jpeg", test::linearGreyCurveProfile()); },
                   kLinearGreyInSrgb, 2},
        ColourCase{"GreyPngLinearCurve", [] { return greyCarrying("png", test::linearGreyCurveProfile()); },
                   kLinearGreyInSrgb, 2},
        ColourCase{"GreyJpegLinearTable", [] { return greyCarrying("jpeg", test::linearGreyTableProfile()); },
                   kLinearGreyInSrgb, 2},
        ColourCase{"GreyPngLinearTable", [] { return greyCarrying("png", test::linearGreyTableProfile()); },
                   kLinearGreyInSrgb, 2},
        // Profiles that neither applies leave the colours as stored.
        ColourCase{"PngDamagedTableUnchanged", [] { return carrying("png", damagedTableProfile()); }, kStored,
                   1},
        ColourCase{"JpegDamagedTableUnchanged", [] { return carrying("jpeg", damagedTableProfile()); },
                   kStored, 2},
        ColourCase{"JpegCmykProfileUnchanged",
                   [] {
                       return carrying(
                           "jpeg", test::readWholeFile("/usr/share/color/icc/ghostscript/default_cmyk.icc"));
                   },
                   kStored, 2},
        ColourCase{"RgbPngGreyTableUnchanged", [] { return carrying("png", test::linearGreyTableProfile()); },
                   kStored, 1},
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

// The profiles of lookup tables above are ones that Qt's colour spaces
// cannot apply, and that Little CMS does.
TEST(TableProfiles, AreBeyondQtsColourSpaces) {
    for (const std::string& profile : {test::adobeRgbTableProfile(), test::linearGreyTableProfile()}) {
        ASSERT_FALSE(profile.empty());
        const QColorSpace space = colourSpaceOfIcc(QByteArray::fromStdString(profile));
        EXPECT_FALSE(space.isValid());
        EXPECT_EQ(space.iccProfile(), QByteArray::fromStdString(profile));
    }
}

// Translucent pixels keep their alpha, and their colours are converted as
// the opaque ones are.
TEST(TableProfiles, KeepAlpha) {
    QImage image(32, 24, QImage::Format_ARGB32);
    image.fill(QColor(kStored.red(), kStored.green(), kStored.blue(), 128));
    const std::string png =
        test::pngWithProfile(test::encodeImage(image, "png"), test::adobeRgbTableProfile());
    test::TempTree tree;
    const RasterPicture picture = LoadRasterPicture(tree.writeFile("translucent.png", png));
    for (QSize size : {QSize(16, 12), QSize(32, 24)}) {
        SCOPED_TRACE(size.width());
        const QImage decoded = picture.decodeScaled(size);
        ASSERT_EQ(decoded.size(), size);
        const QColor adobeRgbHalf(kAdobeRgbInSrgb.red(), kAdobeRgbInSrgb.green(), kAdobeRgbInSrgb.blue(),
                                  128);
        EXPECT_TRUE(test::colourNear(decoded.pixelColor(1, 1), adobeRgbHalf, 3));
    }
}

// Pictures are decoded on several threads at once; each converts with
// transforms of its own, for one profile or for several in turn.
TEST(TableProfiles, ConvertOnSeveralThreadsAtOnce) {
    test::TempTree tree;
    const std::string table = tree.writeFile("table.jpg", carrying("jpeg", test::adobeRgbTableProfile()));
    const std::string grey = tree.writeFile("grey.png", greyCarrying("png", test::linearGreyTableProfile()));
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 6; ++i) {
                const bool tableNow = (t + i) % 2 == 0 || t == 0;
                const QImage image = LoadRasterPicture(tableNow ? table : grey).decodeScaled(QSize(16, 12));
                if (image.isNull() || !test::colourNear(image.pixelColor(1, 1),
                                                        tableNow ? kAdobeRgbInSrgb : kLinearGreyInSrgb, 3))
                    ++wrong;
            }
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

// The viewer's parts of a picture are decoded by Qt's readers, not the
// reductions: their colours are converted all the same.
class TableProfileRegions : public testing::TestWithParam<const char*> {};

TEST_P(TableProfileRegions, ShowTheirSrgbValues) {
    test::TempTree tree;
    const RasterPicture picture =
        LoadRasterPicture(tree.writeFile("picture", carrying(GetParam(), test::adobeRgbTableProfile())));
    const QImage region = picture.decodeRegion(QRect(8, 4, 16, 12));
    ASSERT_EQ(region.size(), QSize(16, 12));
    EXPECT_TRUE(test::colourNear(region.pixelColor(1, 1), kAdobeRgbInSrgb, 3));
}

INSTANTIATE_TEST_SUITE_P(Formats, TableProfileRegions, testing::Values("jpeg", "png", "webp"),
                         [](const testing::TestParamInfo<const char*>& param) {
                             return std::string(param.param);
                         });

}  // namespace
}  // namespace sorvane
