#pragma once

namespace sorvane {

// Whether the Exif segment `bytes` (a JPEG's APP1 segment, "Exif\0\0" and
// all) says Adobe RGB, as cameras set to Adobe RGB record it: its colour
// space Adobe RGB, or Uncalibrated with the interoperability index R03
// (the DCF rule).
[[nodiscard]] bool exifSaysAdobeRgb(const unsigned char* bytes, unsigned length);

}  // namespace sorvane
