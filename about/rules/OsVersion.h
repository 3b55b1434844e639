#pragma once

#include <functional>
#include <string>

#include "platform/types/OsVersionFacts.h"

namespace sorvane {

using platform::OsVersionFacts;
using platform::OsVersionQuery;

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
