/*
 * Parses an Exif segment with libexif and decides from its colour space entry, turning to the
 * interoperability index only when that entry says uncalibrated.
 */
#include "display/core/JpegExifColours.h"

#include <cstring>
#include <memory>

#include <libexif/exif-data.h>

namespace sorvane {

namespace {

constexpr unsigned kColourSpaceAdobeRgb = 2;  // written by some cameras
constexpr unsigned kColourSpaceUncalibrated = 0xFFFF;

struct ExifUnref {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};

}  // namespace

bool exifSaysAdobeRgb(const unsigned char* bytes, unsigned length) {
    const std::unique_ptr<ExifData, ExifUnref> exif(exif_data_new());
    if (!exif) return false;
    // As recorded: libexif would otherwise add the entries that the
    // standard asks for, with their default values.
    exif_data_unset_option(exif.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(exif.get(), bytes, length);
    // Known only once the data is loaded: the bytes 00 02 are 2 in Motorola order but 512 in Intel
    // order.
    const ExifByteOrder order = exif_data_get_byte_order(exif.get());
    const ExifEntry* space = exif_content_get_entry(exif->ifd[EXIF_IFD_EXIF], EXIF_TAG_COLOR_SPACE);
    // Checked before the read below, which takes two bytes from the entry's data.
    if (space == nullptr || space->format != EXIF_FORMAT_SHORT || space->components < 1 || space->size < 2)
        return false;
    const unsigned value = exif_get_short(space->data, order);
    if (value == kColourSpaceAdobeRgb) return true;
    if (value != kColourSpaceUncalibrated) return false;
    const ExifEntry* index =
        exif_content_get_entry(exif->ifd[EXIF_IFD_INTEROPERABILITY], EXIF_TAG_INTEROPERABILITY_INDEX);
    // Three bytes are compared, so the index matches with or without a terminating NUL.
    return index != nullptr && index->format == EXIF_FORMAT_ASCII && index->size >= 3 &&
           std::memcmp(index->data, "R03", 3) == 0;
}

}  // namespace sorvane
