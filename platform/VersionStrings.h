#pragma once

#include <string>
#include <string_view>

namespace sorvane::platform {

// The value under `key` in the version strings that the build put into the
// executable at `path` (bytes), with leading and trailing characters of
// code 32 or below removed; empty when the file cannot be read, holds no
// version strings or no value under the key. Keys match whole and with
// case on Linux; on Windows they are looked up in the file's version
// resource (VERSIONINFO), where VerQueryValueW matches them without regard
// to case.
[[nodiscard]] std::string ExecutableVersionString(const std::string& path, std::string_view key);

}  // namespace sorvane::platform
