#pragma once

#include <memory>

#include "display/core/CodecPicture.h"

namespace sorvane {

class BufferedFile;

// The JPEG XL picture in `file` (which must outlive it), as libjxl decodes
// it: its first frame, turned as its orientation records, its alpha kept.
// Null when its header does not decode or its picture is beyond the
// program's limits.
[[nodiscard]] std::unique_ptr<CodecPicture> openJxlPicture(BufferedFile& file);

}  // namespace sorvane
