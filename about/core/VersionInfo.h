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

// The value under `key` in the version strings built into the executable
// at `path` (bytes); empty when the file cannot be read, holds none or no
// value under the key.
[[nodiscard]] std::string GetVersionInfoString(std::string_view key, const std::string& path);

}  // namespace sorvane
