#pragma once

#include "platform/types/NumberSeparators.h"

namespace sorvane::platform {

// The separators of the user's locale for numbers, ',' and '.' where it
// gives none.
[[nodiscard]] NumberSeparators UserNumberSeparators();

}  // namespace sorvane::platform
