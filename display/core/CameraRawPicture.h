#pragma once

#include <memory>

#include "display/core/CodecPicture.h"

namespace sorvane {

class BufferedFile;

// The camera RAW file in `file` (which must outlive it), as libraw reads
// it. The picture is its largest embedded preview when that is about as
// large as the raw picture (cameras embed a full-size JPEG), otherwise the
// raw picture developed at half size; a preview that covers the drawn size
// is drawn instead of developing the raw picture. Both are turned as the
// RAW file records.
struct CameraRawOpening {
    // Null when the file holds no camera RAW that libraw reads whole within
    // the program's limits (one cut short or damaged is not drawn at all).
    std::unique_ptr<CodecPicture> picture;
    // Whether the file is a camera RAW, drawn or not.
    bool cameraRaw = false;
};

// With `tiffSignature` the file is a camera RAW only when it is a DNG or
// holds a colour filter mosaic, so that a plain TIFF (even one a camera
// wrote, with its maker's tags) is left to the TIFF reader.
[[nodiscard]] CameraRawOpening openCameraRawPicture(BufferedFile& file, bool tiffSignature);

}  // namespace sorvane
