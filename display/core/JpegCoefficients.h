#pragma once

#include <QIODevice>

namespace sorvane {

// How many bytes the JPEG decoder keeps for the whole picture's DCT
// coefficients while it decodes the JPEG file open in `file`: a progressive
// JPEG is decoded from a buffer of all of them, whatever size it is drawn
// at. 0 for a sequential JPEG or when the frame header cannot be found.
// Reads the segment headers up to the frame header and leaves the position
// where it was.
[[nodiscard]] long long progressiveJpegCoefficientBytes(QIODevice& file);

}  // namespace sorvane
