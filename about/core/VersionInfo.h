#pragma once

#include <array>
#include <string>
#include <string_view>

namespace sorvane {

// The version-resource key names the program knows, in their fixed order.
inline constexpr std::array<std::string_view, 14> VersionKeys = {
    "Comments",       "CompanyName",     "FileDescription",    "FileVersion",  "InternalName",
    "LegalCopyright", "LegalTrademarks", "OriginalFilename",   "PrivateBuild", "ProductName",
    "ProductVersion", "SpecialBuild",    "DeveropEnvironment", "Thanks",
};

// The executable's section that holds its version strings, and the layout
// of that section: the marker, then key NUL value NUL pairs, then an empty
// key.
inline constexpr std::string_view VersionSectionName = ".sorvane.version";
inline constexpr std::string_view VersionBlobMarker = "SORVANE-VERSION-INFO";

// The value under `key` in a version blob, with leading and trailing
// characters of code 32 or below removed; empty when the blob is malformed
// or has no such key.
[[nodiscard]] std::string VersionValueOf(std::string_view blob, std::string_view key);

// The value under `key` in the version strings of the ELF file at `path`
// (bytes); empty when the file cannot be read, is no ELF file, has no
// version section or no value under the key.
[[nodiscard]] std::string GetVersionInfoString(std::string_view key, const std::string& path);

}  // namespace sorvane
