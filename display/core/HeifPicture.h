#pragma once

#include <memory>

#include "display/core/CodecPicture.h"

namespace sorvane {

class BufferedFile;

// The primary picture of the HEIF or AVIF file open in `file` (which must
// outlive it), as libheif reads it: rotated and mirrored as the file
// records, its alpha kept. Null when libheif cannot read the file or its
// picture is beyond the program's limits. `contentType` is what the file
// was recognised as (image/heif, image/avif).
[[nodiscard]] std::unique_ptr<CodecPicture> openHeifPicture(BufferedFile& file, const char* contentType);

}  // namespace sorvane
