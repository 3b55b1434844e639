/*
 * Reads the headers of a JPEG once from its beginning, without decoding pixels, and draws two
 * mutually exclusive findings from them: an embedded CMYK profile, or Exif that says Adobe RGB.
 * The saved markers supply both, and the profile is checked with Little CMS only after the decoder
 * is gone. The file's position is put back before returning.
 */
#include "display/core/JpegColours.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include <lcms2.h>

#include "display/core/JpegDecompression.h"
#include "display/core/JpegExifColours.h"

namespace sorvane {

namespace {

constexpr int kExifApp = JPEG_APP0 + 1;
constexpr int kIccApp = JPEG_APP0 + 2;

struct ProfileClose {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};

bool startsWith(const jpeg_saved_marker_ptr marker, const char* prefix, std::size_t length) {
    return marker->data_length >= length && std::memcmp(marker->data, prefix, length) == 0;
}

bool isCmykProfile(const QByteArray& profile) {
    const std::unique_ptr<void, ProfileClose> opened(
        cmsOpenProfileFromMem(profile.constData(), static_cast<cmsUInt32Number>(profile.size())));
    return opened && cmsGetColorSpace(opened.get()) == cmsSigCmykData;
}

}  // namespace

JpegColours jpegColours(QIODevice& file) {
    const qint64 position = file.pos();
    file.seek(0);
    JpegColours colours;
    bool exifSaysAdobe = false;
    {
        jpeg::Decompression d(file);
        JOCTET* profile = nullptr;
        unsigned int length = 0;
        if (setjmp(d.errors.back) == 0) {
            // Must come before jpeg_read_header, which otherwise discards these segments; 0xFFFF
            // is enough to keep any of them whole.
            jpeg_save_markers(&d.info, kExifApp, 0xFFFF);
            jpeg_save_markers(&d.info, kIccApp, 0xFFFF);
            if (jpeg_read_header(&d.info, TRUE) == JPEG_HEADER_OK) {
                if (jpeg::isCmyk(d.info.jpeg_color_space) &&
                    jpeg_read_icc_profile(&d.info, &profile, &length) && profile)
                    colours.cmykProfile =
                        QByteArray(reinterpret_cast<const char*>(profile), static_cast<qsizetype>(length));
                bool ownProfile = false;
                jpeg_saved_marker_ptr exif = nullptr;
                for (jpeg_saved_marker_ptr m = d.info.marker_list; m != nullptr; m = m->next) {
                    // The 12 bytes include the string's closing zero.
                    if (m->marker == kIccApp && startsWith(m, "ICC_PROFILE", 12)) ownProfile = true;
                    if (m->marker == kExifApp && exif == nullptr && startsWith(m, "Exif\0\0", 6)) exif = m;
                }
                exifSaysAdobe =
                    !ownProfile && exif != nullptr && exifSaysAdobeRgb(exif->data, exif->data_length);
            }
        }
        // Allocated by jpeg_read_icc_profile for its caller to free; cmykProfile holds its own
        // copy.
        std::free(profile);
    }
    file.seek(position);
    // A profile that is not a CMYK one is dropped, yet it still rules out Adobe RGB, because
    // ownProfile has already kept exifSaysAdobe false.
    if (!colours.cmykProfile.isEmpty() && !isCmykProfile(colours.cmykProfile)) colours.cmykProfile.clear();
    // Pixels converted with a CMYK profile are in sRGB, whatever Exif says.
    colours.adobeRgbByExif = colours.cmykProfile.isEmpty() && exifSaysAdobe;
    return colours;
}

}  // namespace sorvane
