#pragma once

#include <string>
#include <string_view>

// The Windows calls take and give UTF-16; the program's interfaces carry
// bytes. A Windows file name is any sequence of 16-bit units, unpaired
// surrogates included, so names are carried as WTF-8: UTF-8 in which an
// unpaired surrogate is written like any other code point. Every name then
// goes to bytes and back to the very units the system gave, and a listed
// path always names the entry that was listed. Plain C++, built and tested
// (and fuzzed) on every system, like the rest of the port's rules.
namespace sorvane::platform {

// Units are UTF-16 code units, one for each wchar_t (16 bits on Windows).

// The units of `text` as WTF-8 bytes.
[[nodiscard]] std::string bytesOfWide(std::wstring_view text);

// The units that `bytes` (WTF-8) stand for; nothing when the bytes are not
// WTF-8 (a stray or overlong byte, a surrogate pair written as two code
// points, a NUL), which then names no file at all.
[[nodiscard]] bool wideOfBytes(std::string_view bytes, std::wstring& into);

// The units of `bytes`, or an empty text when they are not WTF-8.
[[nodiscard]] std::wstring wideOfBytes(std::string_view bytes);

// `text` as UTF-8 to show: an unpaired surrogate becomes U+FFFD.
[[nodiscard]] std::string utf8OfWide(std::wstring_view text);

}  // namespace sorvane::platform
