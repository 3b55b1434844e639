#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "display/rules/FitRule.h"
#include "platform/FileIdentity.h"

namespace sorvane::win32 {

// A picture decoded off the window's thread, ready to be copied to the
// screen as it is.
struct DecodedPicture {
    // The file's identity as it was opened for the decode; nothing when it
    // could not be opened.
    std::optional<platform::FileIdentity> identity;
    // The picture's own size; 0 x 0 when the file gave no raster picture.
    PixelSize natural;
    // The pixels: `stored.height` rows of `stored.width` top down, 32-bit
    // BGRA laid over white; the drawn size as far as it falls within the
    // limit the decode was given. Empty when nothing is drawn (white).
    PixelSize stored;
    std::vector<std::uint8_t> pixels;

    [[nodiscard]] bool drawn() const { return !pixels.empty(); }
};

// What a decode is asked for: the picture at `path` (bytes) fitted into a
// box of `box` pixels, or at its own size (`ownSize`, the box then only
// bounds what is kept of it).
struct PictureKey {
    std::string path;
    PixelSize box;
    bool ownSize = false;

    friend bool operator==(const PictureKey& a, const PictureKey& b) {
        return a.path == b.path && a.box.width == b.box.width && a.box.height == b.box.height &&
               a.ownSize == b.ownSize;
    }
};

}  // namespace sorvane::win32
