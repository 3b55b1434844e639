#pragma once

// CMYK JPEGs for the tests, as Photoshop writes them: an Adobe marker, the
// ink values stored inverted, and optionally an embedded CMYK profile.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace sorvane::test {

struct Ink {
    unsigned char cyan, magenta, yellow, black;  // 255 is full ink
};

// A `width` x `height` JPEG, its left half `left` and right half `right`,
// carrying `profile` (ICC bytes) when it is not empty.
inline std::string cmykJpeg(int width, int height, Ink left, Ink right, const std::string& profile = {}) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 98, TRUE);
    info.write_Adobe_marker = TRUE;
    jpeg_start_compress(&info, TRUE);
    if (!profile.empty())
        jpeg_write_icc_profile(&info, reinterpret_cast<const JOCTET*>(profile.data()),
                               static_cast<unsigned int>(profile.size()));
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 4);
    for (int x = 0; x < width; ++x) {
        const Ink& ink = x < width / 2 ? left : right;
        const unsigned char values[4] = {ink.cyan, ink.magenta, ink.yellow, ink.black};
        for (int c = 0; c < 4; ++c)
            row[static_cast<std::size_t>(x) * 4 + c] = static_cast<JSAMPLE>(255 - values[c]);
    }
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string result(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return result;
}

}  // namespace sorvane::test
