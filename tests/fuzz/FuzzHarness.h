#pragma once

// What each fuzz target does with one input, shared by the libFuzzer
// programs and the regular test that runs every kept input. Each returns
// false when a property of the program did not hold; a crash, a sanitizer
// report or a hang is a failure of its own.

#include <cstddef>
#include <cstdint>

namespace sorvane::fuzz {

// The input as a picture file: recognised, its JPEG headers walked, loaded
// as the preview and the viewer load it and decoded at small sizes.
bool fuzzPicture(const std::uint8_t* data, std::size_t size);

// The input opened by the HEIF and AVIF decoder directly, whatever it
// begins with, and decoded at small sizes.
bool fuzzHeif(const std::uint8_t* data, std::size_t size);

// The input opened by the JPEG XL decoder directly, and decoded at small
// sizes.
bool fuzzJxl(const std::uint8_t* data, std::size_t size);

// The input opened by the camera RAW decoder directly (its preview and its
// development), and decoded at small sizes.
bool fuzzCameraRaw(const std::uint8_t* data, std::size_t size);

// The input as a CMYK JPEG: its profile looked for, and its pixels decoded
// and converted with a real CMYK profile.
bool fuzzCmykJpeg(const std::uint8_t* data, std::size_t size);

// The input as the Exif segment of a JPEG, read for the colour space it
// records.
bool fuzzJpegExif(const std::uint8_t* data, std::size_t size);

// The input as a folder's .hidden list: the folder is listed, and exactly
// the entries named by one of its lines (or beginning with '.') are hidden.
bool fuzzHiddenList(const std::uint8_t* data, std::size_t size);

// The input as an executable whose version strings are read, and as a
// version blob on its own.
bool fuzzVersionStrings(const std::uint8_t* data, std::size_t size);

// The input as the text of an os-release file: a system name of one line
// comes out, the default one where no line gives one.
bool fuzzOsRelease(const std::uint8_t* data, std::size_t size);

// The input as a file name's bytes at the Windows port's interface, and as
// UTF-16 units from the system: whatever converts goes back unchanged.
bool fuzzWideText(const std::uint8_t* data, std::size_t size);

}  // namespace sorvane::fuzz
