#pragma once

// Camera RAW files for the tests: DNG, as cameras and converters write it,
// through libtiff. A small thumbnail in the first directory, and two
// directories below it: the raw picture as a colour filter mosaic and a
// preview as a JPEG.

#include <cstdint>
#include <string>
#include <vector>

#include <tiffio.h>

#include <QColor>
#include <QImage>

namespace sorvane::test {

struct DngContents {
    // The raw picture: a mosaic of red, green and blue photosites (RGGB)
    // of `rawWidth` x `rawHeight`, those of the left half at `level` of
    // 65535 and those of the right half dark.
    int rawWidth = 64;
    int rawHeight = 48;
    std::uint16_t level = 30000;
    // The preview: JPEG bytes and their size; none when empty.
    std::string previewJpeg;
    int previewWidth = 0;
    int previewHeight = 0;
    // The thumbnail in the first directory: uncompressed RGB of this size,
    // all `thumbnailColour`.
    int thumbnailWidth = 16;
    int thumbnailHeight = 12;
    QColor thumbnailColour = QColor(0, 255, 0);
    // The TIFF orientation (1: as stored, 6: turn a quarter clockwise).
    int orientation = 1;
};

// Writes the DNG that `contents` describes to `path`; false when libtiff
// refused.
inline bool writeDng(const std::string& path, const DngContents& contents) {
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (!tiff) return false;
    bool written = true;
    const bool hasPreview = !contents.previewJpeg.empty();

    // The first directory: the thumbnail and what the whole file is.
    toff_t subDirectories[2] = {0, 0};
    const unsigned char dngVersion[4] = {1, 4, 0, 0};
    const unsigned char backwardVersion[4] = {1, 1, 0, 0};
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const float neutral[3] = {1, 1, 1};
    TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_REDUCEDIMAGE);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, contents.thumbnailWidth);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, contents.thumbnailHeight);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, contents.thumbnailHeight);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, contents.orientation);
    TIFFSetField(tiff, TIFFTAG_MAKE, "Sorvane");
    TIFFSetField(tiff, TIFFTAG_MODEL, "Test Camera");
    TIFFSetField(tiff, TIFFTAG_UNIQUECAMERAMODEL, "Sorvane Test Camera");
    TIFFSetField(tiff, TIFFTAG_DNGVERSION, dngVersion);
    TIFFSetField(tiff, TIFFTAG_DNGBACKWARDVERSION, backwardVersion);
    TIFFSetField(tiff, TIFFTAG_COLORMATRIX1, 9, identity);
    TIFFSetField(tiff, TIFFTAG_CALIBRATIONILLUMINANT1, 21);  // D65
    TIFFSetField(tiff, TIFFTAG_ASSHOTNEUTRAL, 3, neutral);
    TIFFSetField(tiff, TIFFTAG_SUBIFD, hasPreview ? 2 : 1, subDirectories);
    std::vector<unsigned char> thumbnail;
    for (int i = 0; i < contents.thumbnailWidth * contents.thumbnailHeight; ++i) {
        thumbnail.push_back(static_cast<unsigned char>(contents.thumbnailColour.red()));
        thumbnail.push_back(static_cast<unsigned char>(contents.thumbnailColour.green()));
        thumbnail.push_back(static_cast<unsigned char>(contents.thumbnailColour.blue()));
    }
    written = written &&
              TIFFWriteEncodedStrip(tiff, 0, thumbnail.data(), static_cast<tmsize_t>(thumbnail.size())) >= 0;
    written = written && TIFFWriteDirectory(tiff);

    // The raw picture.
    const std::uint16_t patternSize[2] = {2, 2};
    const unsigned char pattern[4] = {0, 1, 1, 2};
    TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, 0);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, contents.rawWidth);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, contents.rawHeight);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 16);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, 32803);  // colour filter array
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, contents.rawHeight);
    TIFFSetField(tiff, TIFFTAG_CFAREPEATPATTERNDIM, patternSize);
    TIFFSetField(tiff, TIFFTAG_CFAPATTERN, 4, pattern);
    std::vector<std::uint16_t> mosaic;
    for (int y = 0; y < contents.rawHeight; ++y)
        for (int x = 0; x < contents.rawWidth; ++x)
            mosaic.push_back(x < contents.rawWidth / 2 ? contents.level : 0);
    written = written && TIFFWriteEncodedStrip(tiff, 0, const_cast<std::uint16_t*>(mosaic.data()),
                                               static_cast<tmsize_t>(mosaic.size() * 2)) >= 0;
    written = written && TIFFWriteDirectory(tiff);

    // The preview, its JPEG bytes as they are.
    if (hasPreview) {
        TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_REDUCEDIMAGE);
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, contents.previewWidth);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, contents.previewHeight);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_JPEG);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, contents.previewHeight);
        written = written && TIFFWriteRawStrip(tiff, 0, const_cast<char*>(contents.previewJpeg.data()),
                                               static_cast<tmsize_t>(contents.previewJpeg.size())) >= 0;
        written = written && TIFFWriteDirectory(tiff);
    }
    TIFFClose(tiff);
    return written;
}

}  // namespace sorvane::test
