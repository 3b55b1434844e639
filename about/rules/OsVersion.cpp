/*
 * Turns a record of Windows version facts into one line of text. GetOSVersionText tries the
 * detailed wording first, then a plainer one from a second read, then a fixed name, so a failing
 * read still yields text. The detailed path branches on the platform id, and for id 2 joins family
 * name, edition, service pack and build. The two Needs functions tell the caller which extra facts
 * that path will consult, so their conditions must stay in step with it.
 */
#include "about/rules/OsVersion.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace sorvane {

namespace {

constexpr std::uint16_t SuiteEnterprise = 0x0002;
constexpr std::uint16_t SuiteDatacenter = 0x0080;
constexpr std::uint16_t SuitePersonal = 0x0200;
constexpr std::uint16_t SuiteBlade = 0x0400;
constexpr std::uint8_t ProductWorkstation = 1;
constexpr std::uint8_t ProductServer = 3;

std::string upperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    return text;
}

// Matches the whole text in any letter case, so "Service Pack 6a" or a trailing space does not
// count.
bool isServicePack6(const std::string& servicePack) { return upperCase(servicePack) == "SERVICE PACK 6"; }

// The second character of the fixed service-pack buffer; NUL past the text.
char servicePackLetter(const OsVersionFacts& facts) {
    // The size check keeps short texts in range: " C" gives 'C', while "C" alone gives NUL and so
    // selects no edition suffix.
    return facts.servicePack.size() > 1 ? facts.servicePack[1] : '\0';
}

std::string windows95FamilyText(const OsVersionFacts& facts) {
    if (facts.major != 4) return "Unknown";
    char letter = servicePackLetter(facts);
    switch (facts.minor) {
        case 0:
            return std::string("Microsoft Windows 95 ") + (letter == 'C' || letter == 'B' ? "OSR2 " : "");
        case 10:
            return std::string("Microsoft Windows 98 ") + (letter == 'A' ? "SE " : "");
        case 90:
            return "Microsoft Windows Millennium Edition";
        default:
            return "Unknown";
    }
}

// Each name ends in a space because the edition is appended directly. Versions such as 6.1 match
// no test and reach the last line.
std::string ntFamilyName(const OsVersionFacts& facts) {
    if (facts.major == 5 && facts.minor == 2) return "Microsoft Windows .NET Server 2003 family, ";
    if (facts.major == 5 && facts.minor == 1) return "Microsoft Windows XP ";
    if (facts.major == 5 && facts.minor == 0) return "Microsoft Windows 2000 ";
    if (facts.major <= 4) return "Microsoft Windows NT ";
    return "Windows NT product family? ";
}

std::string serverEdition(const OsVersionFacts& facts) {
    // Datacenter is tested before Enterprise, so a mask with both bits, 0x0082, reads as
    // Datacenter.
    bool datacenter = (facts.suiteMask & SuiteDatacenter) != 0;
    bool enterprise = (facts.suiteMask & SuiteEnterprise) != 0;
    if (facts.major == 5 && facts.minor == 2) {
        if (datacenter) return "Datacenter Edition ";
        if (enterprise) return "Enterprise Edition ";
        // Compares the whole mask, unlike the bit tests above: 0x0400 alone gives Web Edition, but
        // 0x0410 falls through to Standard.
        if (facts.suiteMask == SuiteBlade) return "Web Edition ";
        return "Standard Edition ";
    }
    if (facts.major == 5 && facts.minor == 0) {
        if (datacenter) return "Datacenter Server ";
        if (enterprise) return "Advanced Server ";
        return "Server ";
    }
    return enterprise ? "Server 4.0, Enterprise Edition " : "Server 4.0 ";
}

std::string extendedEdition(const OsVersionFacts& facts) {
    if (facts.productType == ProductWorkstation) {
        if (facts.major == 4) return "Workstation 4.0 ";
        return (facts.suiteMask & SuitePersonal) != 0 ? "Home Edition " : "Professional ";
    }
    if (facts.productType == ProductServer) return serverEdition(facts);
    return "";
}

std::string basicEdition(const OsVersionFacts& facts, const std::string& productTypeText) {
    std::string type = upperCase(productTypeText);
    std::string edition;
    if (type == "WINNT")
        edition = "Workstation ";
    else if (type == "LANMANNT")
        edition = "Server ";
    else if (type == "SERVERNT")
        edition = "Advanced Server ";
    return edition + std::to_string(facts.major) + "." + std::to_string(facts.minor);
}

std::string servicePackAndBuild(const OsVersionFacts& facts) {
    // Keeps only the low 16 bits: 0x00010A28 shows as 2600.
    std::string build = std::to_string(facts.build & 0xFFFFu);
    if (facts.major == 4 && isServicePack6(facts.servicePack) && facts.hotfixPresent)
        return "Service Pack 6a (Build " + build + ")";
    return facts.servicePack + " (Build " + build + ")";
}

std::string ntFamilyText(const OsVersionFacts& facts) {
    std::string text = ntFamilyName(facts);
    if (facts.query == OsVersionQuery::Extended) {
        text += extendedEdition(facts);
    } else {
        // Without a product type text the line ends after the family name, with no version,
        // service pack or build.
        if (!facts.productTypeText) return text;
        text += basicEdition(facts, *facts.productTypeText);
    }
    return text + servicePackAndBuild(facts);
}

// Reinterprets the 32 bits as signed, so 0xFFFFFFFF prints as -1.
std::string signedDecimal(std::uint32_t value) { return std::to_string(static_cast<std::int32_t>(value)); }

}  // namespace

// Same condition under which ntFamilyText reads productTypeText; for other records the lookup
// would go unused.
bool NeedsProductTypeText(const OsVersionFacts& facts) {
    return facts.platformId == 2 && facts.query == OsVersionQuery::Basic;
}

// Mirrors the test in servicePackAndBuild, the one place where hotfixPresent changes the text.
bool NeedsHotfixFlag(const OsVersionFacts& facts) {
    return facts.platformId == 2 && facts.major == 4 && isServicePack6(facts.servicePack);
}

std::string DetailedOsVersionText(const OsVersionFacts& facts) {
    if (facts.query == OsVersionQuery::None) return "Unknown";
    switch (facts.platformId) {
        case 0:
            return "Microsoft Win32s";
        case 1:
            return windows95FamilyText(facts);
        case 2:
            return ntFamilyText(facts);
        default:
            return "Unknown";
    }
}

std::string BasicOsVersionText(const OsVersionFacts& facts) {
    std::string platform;
    switch (facts.platformId) {
        case 0:
            platform = "Windows 3.1";
            break;
        case 1:
            platform = "Windows 95";
            break;
        case 2:
            platform = "Windows NT";
            break;
        default:
            break;
    }
    // An unlisted platform id leaves the name empty, so the text then starts with " Version ". The
    // build is shown whole here, not cut to 16 bits.
    return platform + " Version " + signedDecimal(facts.major) + "." + signedDecimal(facts.minor) +
           " (Build " + signedDecimal(facts.build) + " : " + facts.servicePack + ")";
}

std::string GetOSVersionText(const OsVersionSource& source) {
    try {
        return DetailedOsVersionText(source.facts());
    } catch (...) {
    }
    // Reads the facts anew through the second reader, since the first may have thrown before
    // returning any.
    try {
        return BasicOsVersionText(source.basicFacts());
    } catch (...) {
    }
    return "Microsoft Windows";
}

std::string DisplayedOsVersionText(std::string text) {
    constexpr std::string_view prefix = "Microsoft ";
    // Finds the prefix anywhere but removes just its first occurrence; text without it, such as
    // "Unknown", comes back unchanged.
    auto at = text.find(prefix);
    if (at != std::string::npos) text.erase(at, prefix.size());
    return text;
}

}  // namespace sorvane
