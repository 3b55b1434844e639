/*
 * Switches a list's background and its trash item together, so that the item holds Delete from
 * enter() until exit().
 */
#include "ui/FocusCue.h"

#include <QApplication>

#include "ui/MenuShortcut.h"
#include "ui/PathListBox.h"

namespace sorvane {

namespace {
constexpr ShortcutCode kDelete = 0x2E;
}

// Takes the active base colour once, from the palette for this list; exit() puts this stored
// colour back.
FocusCue::FocusCue(PathListBox& list, QAction& trashItem)
    : list_(list),
      trashItem_(trashItem),
      windowColour_(QApplication::palette(&list).color(QPalette::Active, QPalette::Base)) {}

void FocusCue::enter() {
    list_.setBackground(kAqua);
    trashItem_.setEnabled(true);
    setShortcutCode(trashItem_, kDelete);
}

void FocusCue::exit() {
    list_.setBackground(windowColour_);
    trashItem_.setEnabled(false);
    setShortcutCode(trashItem_, kNoShortcut);
}

}  // namespace sorvane
