#pragma once

#include <functional>
#include <optional>
#include <string>

#include <windows.h>

#include "display/rules/FitRule.h"
#include "win32/DecodedPicture.h"

namespace sorvane::win32 {

// Pictures decoded with the Windows Imaging Component: a file is a picture
// by what it holds, never by its name, and only a regular file is opened.
// Each call reads and decodes the file anew and keeps nothing of it. Made
// and used on one thread, where COM is initialised.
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

    // Decodes the picture at `path`, scaled to the size that `sizeFor`
    // gives for its own (its own size keeps it pixel for pixel), laid over
    // white where it is transparent, and keeps what falls within `limit`.
    // A file that gives no raster picture gives one with no pixels.
    // `abandoned` is asked between reads of the file: once it says so, the
    // decode stops there and gives nothing.
    [[nodiscard]] std::optional<DecodedPicture> decode(const std::string& path,
                                                       const std::function<PixelSize(PixelSize)>& sizeFor,
                                                       PixelSize limit,
                                                       const std::function<bool()>& abandoned) const;

private:
    struct Factory;
    Factory* factory_;
};

// Copies the pixels of `picture` to `dc` with their top-left corner at
// (x, y); nothing when it has none.
void drawDecoded(HDC dc, int x, int y, const DecodedPicture& picture);

// The size a picture of `picture` pixels is drawn at in a pane of `pane`:
// fitted as the pane's rule says, rounded to whole pixels for the scaler.
[[nodiscard]] PixelSize fittedSize(PixelSize picture, PixelSize pane);

}  // namespace sorvane::win32
