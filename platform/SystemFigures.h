#pragma once

#include <string>
#include <string_view>

#include <optional>

#include "platform/types/OsVersionFacts.h"
#include "platform/types/StatusSnapshot.h"

namespace sorvane::platform {

// Reads every figure anew from the system: a few small reads, never
// blocking. A figure the system has no counterpart for stays 0.
[[nodiscard]] StatusSnapshot ReadStatusSnapshot();

// The running system's own name for the report's version line, such as
// "Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64".
[[nodiscard]] std::string SystemVersionText();

// The system's Windows version record: the extended one, else (or when
// `basicOnly`) the basic one; query None when neither can be read, as on
// every system but Windows. The two registry facts are not read here.
[[nodiscard]] OsVersionFacts ReadOsVersionRecord(bool basicOnly = false);

// The registry's "ProductType" under HKEY_LOCAL_MACHINE, key
// "SYSTEM\CurrentControlSet\Control\ProductOptions" (at most 255 bytes,
// without its final NUL); nullopt when it cannot be read.
[[nodiscard]] std::optional<std::string> ReadProductTypeText();

// Whether the key "SOFTWARE\Microsoft\Windows NT\CurrentVersion\Hotfix\Q246009"
// under HKEY_LOCAL_MACHINE opens for reading.
[[nodiscard]] bool HotfixQ246009Present();

// PRETTY_NAME from the text of an os-release file, unquoted; "Linux" when
// it names none, as the file's format prescribes.
[[nodiscard]] std::string OsReleasePrettyName(std::string_view osRelease);

}  // namespace sorvane::platform
