#pragma once

#include <QIODevice>

namespace sorvane {

// Whether the JPEG open in `file` is in Adobe RGB by its Exif alone, as
// cameras set to Adobe RGB write them: no embedded profile, and Exif's
// colour space Adobe RGB, or Uncalibrated with the interoperability index
// R03 (the DCF rule). Reads the headers only, and leaves the position where
// it was.
[[nodiscard]] bool jpegExifSaysAdobeRgb(QIODevice& file);

}  // namespace sorvane
