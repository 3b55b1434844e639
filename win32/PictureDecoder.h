#pragma once

#include <functional>
#include <optional>
#include <string>

#include <windows.h>

#include "display/rules/FitRule.h"

namespace sorvane::win32 {

// Pictures decoded with the Windows Imaging Component: a file is a picture
// by what it holds, never by its name, and only a regular file is opened.
// Each call reads and decodes the file anew and keeps nothing of it.
class PictureDecoder {
public:
    PictureDecoder();
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    // The pixel size of the raster picture in the file at `path` (bytes),
    // or nothing when the file is missing, not a regular file, too large or
    // does not decode.
    [[nodiscard]] std::optional<PixelSize> rasterSize(const std::string& path) const;

    // Decodes the picture at `path`, scales it to the size that `sizeFor`
    // gives for its own (its own size draws it pixel for pixel), lays it
    // over white where it is transparent and draws what falls within
    // `limit` into `dc` at (0, 0). False, having drawn nothing, when the
    // file gives no raster picture.
    bool draw(const std::string& path, const std::function<PixelSize(PixelSize)>& sizeFor, PixelSize limit,
              HDC dc) const;

private:
    struct Factory;
    Factory* factory_;
};

}  // namespace sorvane::win32
