/*
 * Picks the reduced-size decoder by an exact match on Qt's format name and returns its answer
 * unchanged; other names give nullopt with the file unread.
 */
#include "display/core/ScaledDecoders.h"

#include "display/core/ScaledBmp.h"
#include "display/core/ScaledGif.h"
#include "display/core/ScaledTiff.h"
#include "display/core/ScaledWebp.h"

namespace sorvane {

std::optional<QImage> decodeScaledDirectly(std::string_view qtFormat, QIODevice& file, QSize target) {
    // Checked first, so no decoder gets a target without pixels.
    if (target.isEmpty()) return std::nullopt;
    if (qtFormat == "webp") return decodeWebpScaled(file, target);
    if (qtFormat == "tiff") return decodeTiffScaled(file, target);
    if (qtFormat == "gif") return decodeGifScaled(file, target);
    if (qtFormat == "bmp") return decodeBmpScaled(file, target);
    return std::nullopt;
}

}  // namespace sorvane
