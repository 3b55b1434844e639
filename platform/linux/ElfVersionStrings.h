#pragma once

#include <string>
#include <string_view>

namespace sorvane::platform {

// The executable's section that holds its version strings, and the layout
// of that section: the marker, then key NUL value NUL pairs, then an empty
// key. The build writes it (about/version/VersionInfoBlob.cpp.in).
inline constexpr std::string_view VersionSectionName = ".sorvane.version";
inline constexpr std::string_view VersionBlobMarker = "SORVANE-VERSION-INFO";

// The value under `key` in a version blob, with leading and trailing
// characters of code 32 or below removed; empty when the blob is malformed
// or has no such key.
[[nodiscard]] std::string VersionValueOf(std::string_view blob, std::string_view key);

}  // namespace sorvane::platform
