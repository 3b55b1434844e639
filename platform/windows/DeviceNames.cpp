#include "platform/windows/DeviceNames.h"

#include <array>
#include <cwctype>
#include <string>

namespace sorvane::platform {

namespace {

bool isDelimiter(wchar_t c) { return c == L'\\' || c == L'/'; }

std::wstring upper(std::wstring_view text) {
    std::wstring result(text);
    for (wchar_t& c : result)
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    return result;
}

// "\\?\C:\..." and "\\?\UNC\server\..." name files; every other path in
// the \\?\ or \\.\ namespaces names an object of the object manager.
bool inDeviceNamespace(std::wstring_view path) {
    if (path.size() < 4 || !isDelimiter(path[0]) || !isDelimiter(path[1]) || !isDelimiter(path[3]))
        return false;
    if (path[2] == L'.') return true;
    if (path[2] != L'?') return false;
    const std::wstring rest = upper(path.substr(4));
    const bool drive =
        rest.size() >= 3 && std::iswalpha(rest[0]) != 0 && rest[1] == L':' && isDelimiter(rest[2]);
    const bool share = rest.size() >= 4 && rest.compare(0, 3, L"UNC") == 0 && isDelimiter(rest[3]);
    return !drive && !share;
}

// The reserved names of "Naming Files, Paths, and Namespaces".
bool isReservedName(std::wstring_view component) {
    // The name before its first '.', without the blanks before it.
    std::wstring_view base = component.substr(0, component.find(L'.'));
    while (!base.empty() && base.back() == L' ') base.remove_suffix(1);
    const std::wstring name = upper(base);
    static constexpr std::array<std::wstring_view, 6> fixed = {L"CON", L"PRN",    L"AUX",
                                                               L"NUL", L"CONIN$", L"CONOUT$"};
    for (std::wstring_view reserved : fixed)
        if (name == reserved) return true;
    // COM0-COM9 and LPT0-LPT9, the superscript digits ¹ ² ³ included.
    if (name.size() == 4 && (name.compare(0, 3, L"COM") == 0 || name.compare(0, 3, L"LPT") == 0)) {
        const wchar_t digit = name[3];
        return (digit >= L'0' && digit <= L'9') || digit == L'\u00B9' || digit == L'\u00B2' ||
               digit == L'\u00B3';
    }
    return false;
}

}  // namespace

bool namesDevice(std::wstring_view path) {
    if (inDeviceNamespace(path)) return true;
    std::size_t start = path.size();
    while (start > 0 && !isDelimiter(path[start - 1]) && path[start - 1] != L':') --start;
    return isReservedName(path.substr(start));
}

}  // namespace sorvane::platform
