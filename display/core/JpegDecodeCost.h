#pragma once

#include <QIODevice>

namespace sorvane {

// What decoding a JPEG file costs the JPEG decoder, whatever size it is
// drawn at, as read from its frame and scan headers.
struct JpegDecodeCost {
    // Bytes of DCT coefficients kept for the whole picture: a progressive
    // JPEG, or a sequential one whose first scan leaves out a component, is
    // decoded from a buffer of all of them. 0 when it is decoded scan by
    // scan.
    long long coefficientBytes = 0;
    // The picture's blocks of 8 x 8 pixels, over all its components.
    long long blocks = 0;
    // Blocks gone through, summed over the scans: every scan goes through
    // every block of its components, however few bytes it has.
    long long blockVisits = 0;
};

// The cost of the JPEG file open in `file`. Counting stops where the
// headers or the file end, and as soon as the block visits pass
// `passLimit` times the picture's blocks; zero when no frame header comes
// before the first scan. Leaves the position where it was.
[[nodiscard]] JpegDecodeCost jpegDecodeCost(QIODevice& file, int passLimit);

}  // namespace sorvane
