/*
 * Connects the platform's version readers to the version text rules and strips the vendor prefix
 * from the result.
 */
#include "about/core/WindowsVersionText.h"

#include "about/rules/OsVersion.h"
#include "platform/SystemFigures.h"

namespace sorvane {

std::string DisplayedWindowsVersionText() {
    // The reads sit in lambdas so that they run inside GetOSVersionText's try blocks: an exception
    // from one leads to the next fallback text instead of leaving this function.
    const OsVersionSource source{[] {
                                     OsVersionFacts facts = platform::ReadOsVersionRecord();
                                     if (NeedsProductTypeText(facts))
                                         facts.productTypeText = platform::ReadProductTypeText();
                                     if (NeedsHotfixFlag(facts))
                                         facts.hotfixPresent = platform::HotfixQ246009Present();
                                     return facts;
                                 },
                                 [] { return platform::ReadOsVersionRecord(true); }};
    return DisplayedOsVersionText(GetOSVersionText(source));
}

}  // namespace sorvane
