#include "display/core/JpegExifColours.h"

#include <cstring>
#include <memory>

#include <libexif/exif-data.h>

#include "display/core/JpegDecompression.h"

namespace sorvane {

namespace {

constexpr int kExifApp = JPEG_APP0 + 1;
constexpr int kIccApp = JPEG_APP0 + 2;
constexpr unsigned kColourSpaceAdobeRgb = 2;  // written by some cameras
constexpr unsigned kColourSpaceUncalibrated = 0xFFFF;

struct ExifUnref {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};

bool startsWith(const jpeg_saved_marker_ptr marker, const char* prefix, std::size_t length) {
    return marker->data_length >= length && std::memcmp(marker->data, prefix, length) == 0;
}

// Exif's record of the colour space, from the bytes of its APP1 segment.
bool exifSaysAdobeRgb(const JOCTET* bytes, unsigned length) {
    const std::unique_ptr<ExifData, ExifUnref> exif(exif_data_new());
    if (!exif) return false;
    // As recorded: libexif would otherwise add the entries that the
    // standard asks for, with their default values.
    exif_data_unset_option(exif.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(exif.get(), bytes, length);
    const ExifByteOrder order = exif_data_get_byte_order(exif.get());
    const ExifEntry* space = exif_content_get_entry(exif->ifd[EXIF_IFD_EXIF], EXIF_TAG_COLOR_SPACE);
    if (space == nullptr || space->format != EXIF_FORMAT_SHORT || space->components < 1 || space->size < 2)
        return false;
    const unsigned value = exif_get_short(space->data, order);
    if (value == kColourSpaceAdobeRgb) return true;
    if (value != kColourSpaceUncalibrated) return false;
    const ExifEntry* index =
        exif_content_get_entry(exif->ifd[EXIF_IFD_INTEROPERABILITY], EXIF_TAG_INTEROPERABILITY_INDEX);
    return index != nullptr && index->format == EXIF_FORMAT_ASCII && index->size >= 3 &&
           std::memcmp(index->data, "R03", 3) == 0;
}

}  // namespace

bool jpegExifSaysAdobeRgb(QIODevice& file) {
    const qint64 position = file.pos();
    file.seek(0);
    bool adobe = false;
    {
        jpeg::Decompression d(file);
        if (setjmp(d.errors.back) == 0) {
            jpeg_save_markers(&d.info, kExifApp, 0xFFFF);
            jpeg_save_markers(&d.info, kIccApp, 0xFFFF);
            if (jpeg_read_header(&d.info, TRUE) == JPEG_HEADER_OK) {
                bool profile = false;
                const JOCTET* exif = nullptr;
                unsigned exifLength = 0;
                for (jpeg_saved_marker_ptr m = d.info.marker_list; m != nullptr; m = m->next) {
                    if (m->marker == kIccApp && startsWith(m, "ICC_PROFILE", 12)) profile = true;
                    if (m->marker == kExifApp && exif == nullptr && startsWith(m, "Exif\0\0", 6)) {
                        exif = m->data;
                        exifLength = m->data_length;
                    }
                }
                adobe = !profile && exif != nullptr && exifSaysAdobeRgb(exif, exifLength);
            }
        }
    }
    file.seek(position);
    return adobe;
}

}  // namespace sorvane
