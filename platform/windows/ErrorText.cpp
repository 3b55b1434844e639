/*
 * Asks Windows to word an error code, trims the end of the answer and converts it to UTF-8.
 */
#include "platform/windows/ErrorText.h"

#include "platform/windows_rules/WideText.h"

namespace sorvane::platform {

std::string systemErrorText(DWORD code) {
    wchar_t* buffer = nullptr;
    // Inserts such as %1 stay unexpanded, as no arguments are passed; on failure the buffer stays
    // null and the text empty.
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        code, 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    std::wstring text(buffer != nullptr ? buffer : L"", length);
    if (buffer != nullptr) ::LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    return utf8OfWide(text);
}

}  // namespace sorvane::platform
