#pragma once

#include <cstdint>

namespace sorvane::win32 {

// A menu shortcut as a 16-bit code: the virtual-key code in the low byte,
// plus 0x2000 for Shift, 0x4000 for Ctrl and 0x8000 for Alt.
using ShortcutCode = std::uint16_t;
inline constexpr ShortcutCode kNoShortcut = 0;

[[nodiscard]] constexpr ShortcutCode ShortcutCodeOf(unsigned virtualKey, bool shift, bool ctrl, bool alt) {
    return static_cast<ShortcutCode>((virtualKey & 0xFFU) | (shift ? 0x2000U : 0U) | (ctrl ? 0x4000U : 0U) |
                                     (alt ? 0x8000U : 0U));
}

}  // namespace sorvane::win32
