#pragma once

#include <string>
#include <string_view>

namespace sorvane::platform {

// A file name (bytes, as the file system holds them) as UTF-8 text to show:
// in the file-name encoding the system uses, bytes that are not valid in it
// shown as a replacement character.
[[nodiscard]] std::string FileNameDisplayText(std::string_view fileName);

// `text` with every byte except the unreserved characters of a URI (letters,
// digits, '-', '.', '_', '~') written as '%' and two hexadecimal digits.
[[nodiscard]] std::string PercentEncoded(std::string_view text);

}  // namespace sorvane::platform
