#pragma once

// ICC profiles made with Little CMS for the colour tests, and pictures
// that carry them: a JPEG's APP2 segment, a PNG's iCCP chunk, a WebP's
// ICCP chunk.

#include <memory>
#include <string>

#include <QByteArray>

#include <lcms2.h>

#include "tests/display/TestPictures.h"

namespace sorvane::test {

struct ProfileClose {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileClose>;

inline std::string profileBytes(cmsHPROFILE profile) {
    cmsUInt32Number size = 0;
    if (!profile || !cmsSaveProfileToMem(profile, nullptr, &size)) return {};
    std::string bytes(size, '\0');
    if (!cmsSaveProfileToMem(profile, bytes.data(), &size)) return {};
    return bytes;
}

// The pipeline of a profile's A2B0 tag: curves on the device values, a
// lookup table of `points` a side filled by `sample`, identity curves on
// the table's results, as the tag's lookup-table form has them.
inline cmsPipeline* tablePipeline(cmsUInt32Number inputs, cmsToneCurve* curve, cmsUInt32Number points,
                                  cmsSAMPLER16 sample, void* cargo) {
    cmsPipeline* pipeline = cmsPipelineAlloc(nullptr, inputs, 3);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, inputs, curves));
    cmsStage* table = cmsStageAllocCLut16bit(nullptr, points, inputs, 3, nullptr);
    cmsStageSampleCLut16bit(table, sample, cargo, 0);
    cmsPipelineInsertStage(pipeline, cmsAT_END, table);
    cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
    return pipeline;
}

inline cmsInt32Number sampleByTransform(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo) {
    cmsDoTransform(static_cast<cmsHTRANSFORM>(cargo), in, out, 1);
    return TRUE;
}

// A version 4 profile of `space` (RGB or grey pixels) whose only colour
// tags are lookup tables: A2B0 maps the device values through the curve
// `gamma`, then `toXyz` (linear values to PCS XYZ, the table's encoding);
// with `fromXyz` (its inverse) B2A0 maps back, for a profile that pictures
// can be converted into. Qt's colour spaces cannot apply it; Little CMS
// can.
inline std::string tableProfile(cmsColorSpaceSignature space, double gamma, cmsHTRANSFORM toXyz,
                                cmsHTRANSFORM fromXyz = nullptr) {
    const Profile profile(cmsCreateProfilePlaceholder(nullptr));
    cmsSetProfileVersion(profile.get(), 4.3);
    cmsSetDeviceClass(profile.get(), cmsSigDisplayClass);
    cmsSetColorSpace(profile.get(), space);
    cmsSetPCS(profile.get(), cmsSigXYZData);
    cmsToneCurve* curve = cmsBuildGamma(nullptr, gamma);
    const cmsUInt32Number inputs = space == cmsSigGrayData ? 1 : 3;
    // The tables map linear values onto XYZ and back, which they
    // interpolate exactly (within the gamut).
    cmsPipeline* forward = tablePipeline(inputs, curve, inputs == 1 ? 2 : 9, sampleByTransform, toXyz);
    cmsWriteTag(profile.get(), cmsSigAToB0Tag, forward);
    cmsPipelineFree(forward);
    if (fromXyz != nullptr && inputs == 3) {
        cmsToneCurve* inverse = cmsReverseToneCurve(curve);
        cmsToneCurve* inverses[3] = {inverse, inverse, inverse};
        cmsPipeline* backward = cmsPipelineAlloc(nullptr, 3, 3);
        cmsPipelineInsertStage(backward, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
        cmsStage* table = cmsStageAllocCLut16bit(nullptr, 17, 3, 3, nullptr);
        cmsStageSampleCLut16bit(table, sampleByTransform, fromXyz, 0);
        cmsPipelineInsertStage(backward, cmsAT_END, table);
        cmsPipelineInsertStage(backward, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, inverses));
        cmsWriteTag(profile.get(), cmsSigBToA0Tag, backward);
        cmsPipelineFree(backward);
        cmsFreeToneCurve(inverse);
    }
    cmsWriteTag(profile.get(), cmsSigMediaWhitePointTag, cmsD50_XYZ());
    cmsMLU* description = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(description, "en", "US", "Lookup table");
    cmsWriteTag(profile.get(), cmsSigProfileDescriptionTag, description);
    cmsMLUfree(description);
    cmsFreeToneCurve(curve);
    return profileBytes(profile.get());
}

// Adobe RGB (1998) (its primaries, D65, gamma 563/256) as a matrix and
// tone curves, with `gamma` 1.0 its linear form.
inline Profile adobeRgbProfile(double gamma = 563.0 / 256.0) {
    const cmsCIExyY white{0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
    cmsToneCurve* curve = cmsBuildGamma(nullptr, gamma);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    Profile profile(cmsCreateRGBProfile(&white, &primaries, curves));
    cmsFreeToneCurve(curve);
    return profile;
}

inline std::string adobeRgbMatrixProfile() { return profileBytes(adobeRgbProfile().get()); }

// Adobe RGB (1998) as lookup tables, both ways.
inline std::string adobeRgbTableProfile() {
    const Profile linearRgb = adobeRgbProfile(1.0);
    const Profile xyz(cmsCreateXYZProfile());
    cmsHTRANSFORM toXyz = cmsCreateTransform(linearRgb.get(), TYPE_RGB_16, xyz.get(), TYPE_XYZ_16,
                                             INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
    cmsHTRANSFORM fromXyz = cmsCreateTransform(xyz.get(), TYPE_XYZ_16, linearRgb.get(), TYPE_RGB_16,
                                               INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
    std::string bytes = tableProfile(cmsSigRgbData, 563.0 / 256.0, toXyz, fromXyz);
    cmsDeleteTransform(toXyz);
    cmsDeleteTransform(fromXyz);
    return bytes;
}

// Grey of gamma 1.0 (the values are linear light) as a lookup table.
inline std::string linearGreyTableProfile() {
    cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
    const Profile grey(cmsCreateGrayProfile(cmsD50_xyY(), linear));
    cmsFreeToneCurve(linear);
    const Profile xyz(cmsCreateXYZProfile());
    cmsHTRANSFORM toXyz = cmsCreateTransform(grey.get(), TYPE_GRAY_16, xyz.get(), TYPE_XYZ_16,
                                             INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
    std::string bytes = tableProfile(cmsSigGrayData, 1.0, toXyz);
    cmsDeleteTransform(toXyz);
    return bytes;
}

// Grey of gamma 1.0 as its tone curve alone (a grey TRC).
inline std::string linearGreyCurveProfile() {
    cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
    const Profile grey(cmsCreateGrayProfile(cmsD50_xyY(), linear));
    cmsFreeToneCurve(linear);
    return profileBytes(grey.get());
}

// `jpeg` carrying `profile` in APP2 ICC_PROFILE segments (as many as it
// needs, each numbered) right after its start-of-image marker.
inline std::string jpegWithProfile(const std::string& jpeg, const std::string& profile) {
    constexpr std::size_t kMostPerSegment = 0xFFFF - 2 - 14;
    const std::size_t count = (profile.size() + kMostPerSegment - 1) / kMostPerSegment;
    if (count == 0 || count > 255) return {};
    std::string segments;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string body = std::string("ICC_PROFILE\0", 12) + static_cast<char>(i + 1) +
                                 static_cast<char>(count) +
                                 profile.substr(i * kMostPerSegment, kMostPerSegment);
        const std::size_t length = body.size() + 2;
        segments +=
            std::string("\xFF\xE2", 2) + static_cast<char>(length >> 8) + static_cast<char>(length) + body;
    }
    return jpeg.substr(0, 2) + segments + jpeg.substr(2);
}

// `png` carrying `profile` in an iCCP chunk right after its header chunk.
inline std::string pngWithProfile(const std::string& png, const std::string& profile) {
    const std::size_t afterHeader = 8 + 4 + 4 + 13 + 4;
    // qCompress puts the length in front of the zlib stream.
    const std::string compressed = qCompress(QByteArray::fromStdString(profile)).sliced(4).toStdString();
    return png.substr(0, afterHeader) + pngChunk(std::string("iCCPicc\0\0", 9) + compressed) +
           png.substr(afterHeader);
}

// `value` as four bytes, least significant first, as RIFF writes numbers.
inline std::string littleEndian32(unsigned value) {
    return std::string{static_cast<char>(value), static_cast<char>(value >> 8),
                       static_cast<char>(value >> 16), static_cast<char>(value >> 24)};
}

// A simple `webp` (one VP8 or VP8L chunk) of `width` x `height` pixels
// turned into the extended form with an ICCP chunk of `profile`.
inline std::string webpWithProfile(const std::string& webp, int width, int height,
                                   const std::string& profile) {
    const auto chunk = [](const std::string& type, std::string data) {
        const auto size = static_cast<unsigned>(data.size());
        if (data.size() % 2 != 0) data += '\0';
        return type + littleEndian32(size) + data;
    };
    const auto size24 = [](int value) {
        return std::string{static_cast<char>(value), static_cast<char>(value >> 8),
                           static_cast<char>(value >> 16)};
    };
    // Flags: an ICC profile.
    const std::string extended =
        chunk("VP8X", std::string("\x20\0\0\0", 4) + size24(width - 1) + size24(height - 1));
    const std::string body = "WEBP" + extended + chunk("ICCP", profile) + webp.substr(12);
    return "RIFF" + littleEndian32(static_cast<unsigned>(body.size())) + body;
}

}  // namespace sorvane::test
