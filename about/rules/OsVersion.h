#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace sorvane {

// Which of the system's version records could be read.
enum class OsVersionQuery { None, Basic, Extended };

// What the Windows version text is built from. Linux never fills it; the
// rules stay here so that the text is the same wherever the record is read.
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

// Whether a filler must read the registry's product-type text, and the
// hotfix key, for these facts: only the rules below that need them do.
[[nodiscard]] bool NeedsProductTypeText(const OsVersionFacts& facts);
[[nodiscard]] bool NeedsHotfixFlag(const OsVersionFacts& facts);

// The detailed version text ("Microsoft Windows XP Professional Service
// Pack 2 (Build 2600)"), "Unknown" for what is not recognised.
[[nodiscard]] std::string DetailedOsVersionText(const OsVersionFacts& facts);

// The short form "%s Version %d.%d (Build %d : %s)" of a basic record, with
// the whole build number as a signed decimal.
[[nodiscard]] std::string BasicOsVersionText(const OsVersionFacts& facts);

// Where the version text comes from; either query may throw.
struct OsVersionSource {
    std::function<OsVersionFacts()> facts;       // extended record, else basic, else none
    std::function<OsVersionFacts()> basicFacts;  // a fresh basic record, success not tested
};

// The detailed text, else the basic form, else "Microsoft Windows".
[[nodiscard]] std::string GetOSVersionText(const OsVersionSource& source);

// The text as shown: its first "Microsoft " removed, nothing else changed.
[[nodiscard]] std::string DisplayedOsVersionText(std::string text);

}  // namespace sorvane
