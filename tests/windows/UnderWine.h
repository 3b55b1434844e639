#pragma once

#include <windows.h>

namespace sorvane::test {

// Whether the tests run under Wine rather than on Windows itself: Wine's
// ntdll exports wine_get_version. Only where Wine is known to differ from
// Windows does a test ask.
inline bool underWine() {
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace sorvane::test
