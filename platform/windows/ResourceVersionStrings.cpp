#include "platform/VersionStrings.h"

#include <cstdio>
#include <vector>

#include <windows.h>

#include "platform/windows_rules/WideText.h"

namespace sorvane::platform {

namespace {

// The language and code page of the string table: the first translation
// the resource lists, else US English in Unicode.
std::wstring stringTablePrefix(const void* block) {
    struct Translation {
        WORD language;
        WORD codePage;
    };
    Translation* translations = nullptr;
    UINT size = 0;
    Translation chosen{0x0409, 1200};
    if (::VerQueryValueW(block, L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations),
                         &size) != 0 &&
        translations != nullptr && size >= sizeof(Translation))
        chosen = translations[0];
    wchar_t prefix[48];
    std::swprintf(prefix, 48, L"\\StringFileInfo\\%04x%04x\\", chosen.language, chosen.codePage);
    return prefix;
}

}  // namespace

// The version resource (VERSIONINFO) of the file, read by path like any
// other file's.
std::string ExecutableVersionString(const std::string& path, std::string_view key) {
    const std::wstring widePath = wideOfBytes(path);
    const std::wstring wideKey = wideOfBytes(key);
    if (widePath.empty() || wideKey.empty()) return {};
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(widePath.c_str(), &ignored);
    if (size == 0) return {};
    std::vector<unsigned char> block(size);
    if (::GetFileVersionInfoW(widePath.c_str(), 0, size, block.data()) == 0) return {};

    wchar_t* value = nullptr;
    UINT length = 0;
    const std::wstring query = stringTablePrefix(block.data()) + wideKey;
    if (::VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void**>(&value), &length) == 0 ||
        value == nullptr)
        return {};
    // The length counts the final NUL where the resource has one.
    std::wstring_view text(value, length);
    if (const auto end = text.find(L'\0'); end != std::wstring_view::npos) text = text.substr(0, end);
    while (!text.empty() && text.front() <= L' ') text.remove_prefix(1);
    while (!text.empty() && text.back() <= L' ') text.remove_suffix(1);
    return utf8OfWide(text);
}

}  // namespace sorvane::platform
