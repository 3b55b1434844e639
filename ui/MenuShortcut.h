#pragma once

#include <cstdint>

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QMenu>
#include <QString>

namespace sorvane {

// A menu shortcut as a 16-bit code: the virtual-key code in the low byte,
// plus 0x2000 for Shift, 0x4000 for Ctrl and 0x8000 for Alt; 0 is none.
using ShortcutCode = std::uint16_t;
inline constexpr ShortcutCode kNoShortcut = 0;
inline constexpr ShortcutCode kShift = 0x2000;
inline constexpr ShortcutCode kCtrl = 0x4000;
inline constexpr ShortcutCode kAlt = 0x8000;

// The key presses that give `code`: one, or two where a key also lies on
// the keypad (Enter). Empty for none or a key the table does not know.
[[nodiscard]] QList<QKeySequence> keySequencesOf(ShortcutCode code);

// The key's name as the menu shows it after a caption ("Enter", "BkSp",
// "Shift+Del"); empty for none.
[[nodiscard]] QString keyNameOf(ShortcutCode code);

// Gives `item` the shortcut `code` (none removes it). Its keys act in every
// window of the program, and the item shows the key's name right-aligned
// after its caption.
void setShortcutCode(QAction& item, ShortcutCode code);

// While `menu` is open it takes every key, as a native menu does: no
// shortcut of the program acts behind it, in whichever window.
void takeKeysWhileOpen(QMenu& menu);

// The item's caption without the key name.
[[nodiscard]] QString captionOf(const QAction& item);
// The key name the item shows; empty when it has no shortcut.
[[nodiscard]] QString shownKeyNameOf(const QAction& item);

}  // namespace sorvane
