#include "platform/FileNameText.h"

#include <windows.h>

#include "platform/windows_rules/WideText.h"

namespace sorvane::platform {

// Names are UTF-16 on Windows, carried as WTF-8: only an unpaired
// surrogate has no character to show.
std::string FileNameDisplayText(std::string_view fileName) {
    std::wstring wide;
    if (wideOfBytes(fileName, wide)) return utf8OfWide(wide);
    // Not a name that came from the system: each bad sequence shows as U+FFFD.
    const int size = static_cast<int>(fileName.size());
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, fileName.data(), size, nullptr, 0);
    if (length <= 0) return {};
    wide.resize(static_cast<std::size_t>(length));
    ::MultiByteToWideChar(CP_UTF8, 0, fileName.data(), size, wide.data(), length);
    return utf8OfWide(wide);
}

std::string PercentEncoded(std::string_view text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char byte : text) {
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            encoded += static_cast<char>(byte);
        } else {
            encoded += '%';
            encoded += digits[byte >> 4];
            encoded += digits[byte & 0xF];
        }
    }
    return encoded;
}

}  // namespace sorvane::platform
