#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sorvane::platform {

// Which of the system's version records could be read.
enum class OsVersionQuery { None, Basic, Extended };

// What the Windows version text is built from: the system's version record
// (OSVERSIONINFOEXW, or the basic OSVERSIONINFOW) and two registry facts.
// Linux never fills it; the rules that make the text from it are the same
// wherever the record is read.
struct OsVersionFacts {
    OsVersionQuery query = OsVersionQuery::None;
    std::uint32_t platformId = 0;  // 0 Win32s, 1 Windows 95 family, 2 NT family
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t build = 0;
    std::string servicePack;       // e.g. "Service Pack 6", may be empty
    std::uint16_t suiteMask = 0;   // extended record only
    std::uint8_t productType = 0;  // extended record only: 1 workstation, 2 domain controller, 3 server
    std::optional<std::string> productTypeText;  // registry "ProductType", absent when unreadable
    bool hotfixPresent = false;                  // registry key Hotfix\Q246009 opens
};

}  // namespace sorvane::platform
