#pragma once

#include <cstdint>
#include <string>

#include "platform/types/NumberSeparators.h"

namespace sorvane {

// The separators come from the caller (platform::UserNumberSeparators for
// the user's own).
using platform::NumberSeparators;

// A byte count or plain number as the report shows it: kind 0 "#,##0",
// 1 "#,##0 B", 2 value/1024 "#,##0 KB", 3 and above value/1024/1024
// "#,##0.00 MB"; rounded to the shown digits with halves away from zero.
// Exact in integers over the whole 64-bit range.
[[nodiscard]] std::string FormatBytes(std::uint8_t kind, std::int64_t value,
                                      const NumberSeparators& separators);

// "h:mm:ss", hours neither limited to 24 nor padded (90061 gives 25:01:01).
[[nodiscard]] std::string FormatSeconds(std::int64_t seconds);

}  // namespace sorvane
