#include "ui/MenuShortcut.h"

#include <array>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace sorvane {

namespace {

struct NamedKey {
    int virtualKey;
    Qt::Key key;
    const char* name;
};

// The keys with names of their own; letters, digits and F1-F12 follow rules.
constexpr std::array kNamedKeys{
    NamedKey{0x08, Qt::Key_Backspace, "BkSp"}, NamedKey{0x09, Qt::Key_Tab, "Tab"},
    NamedKey{0x0D, Qt::Key_Return, "Enter"},   NamedKey{0x1B, Qt::Key_Escape, "Esc"},
    NamedKey{0x20, Qt::Key_Space, "Space"},    NamedKey{0x21, Qt::Key_PageUp, "PgUp"},
    NamedKey{0x22, Qt::Key_PageDown, "PgDn"},  NamedKey{0x23, Qt::Key_End, "End"},
    NamedKey{0x24, Qt::Key_Home, "Home"},      NamedKey{0x25, Qt::Key_Left, "Left"},
    NamedKey{0x26, Qt::Key_Up, "Up"},          NamedKey{0x27, Qt::Key_Right, "Right"},
    NamedKey{0x28, Qt::Key_Down, "Down"},      NamedKey{0x2D, Qt::Key_Insert, "Ins"},
    NamedKey{0x2E, Qt::Key_Delete, "Del"},
};

constexpr char kTab = '\t';

// The Qt key and the name of a virtual-key code; Key_unknown when unknown.
Qt::Key keyOf(int virtualKey, QString& name) {
    for (const NamedKey& named : kNamedKeys) {
        if (named.virtualKey == virtualKey) {
            name = QString::fromLatin1(named.name);
            return named.key;
        }
    }
    if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z')) {
        name = QChar(virtualKey);
        return static_cast<Qt::Key>(virtualKey);  // Qt's codes for these are their ASCII codes
    }
    if (virtualKey >= 0x70 && virtualKey <= 0x7B) {
        name = QStringLiteral("F%1").arg(virtualKey - 0x70 + 1);
        return static_cast<Qt::Key>(Qt::Key_F1 + (virtualKey - 0x70));
    }
    name.clear();
    return Qt::Key_unknown;
}

Qt::KeyboardModifiers modifiersOf(ShortcutCode code) {
    Qt::KeyboardModifiers modifiers;
    if (code & kShift) modifiers |= Qt::ShiftModifier;
    if (code & kCtrl) modifiers |= Qt::ControlModifier;
    if (code & kAlt) modifiers |= Qt::AltModifier;
    return modifiers;
}

// Shortcuts act everywhere in the program, so Qt tries them also while a
// menu is open. The window system hands a key pressed then to the window
// that has the focus, not to the menu (xcb does), and Qt offers it to that
// window's focus widget first: so the claim is made for the whole program
// while the menu is the open popup. A claimed key goes on as a plain key
// press, which Qt delivers to the open menu.
class MenuKeys final : public QObject {
public:
    explicit MenuKeys(QMenu& menu) : QObject(&menu), menu_(menu) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride || QApplication::activePopupWidget() != &menu_)
            return false;
        event->accept();
        return true;
    }

private:
    QMenu& menu_;
};

}  // namespace

QList<QKeySequence> keySequencesOf(ShortcutCode code) {
    QString name;
    const Qt::Key key = keyOf(code & 0xFF, name);
    if (code == kNoShortcut || key == Qt::Key_unknown) return {};
    const Qt::KeyboardModifiers modifiers = modifiersOf(code);
    QList<QKeySequence> sequences{QKeySequence(QKeyCombination(modifiers, key))};
    // The keypad's Enter is the same key to the menu.
    if (key == Qt::Key_Return) sequences.append(QKeySequence(QKeyCombination(modifiers, Qt::Key_Enter)));
    return sequences;
}

QString keyNameOf(ShortcutCode code) {
    QString name;
    if (code == kNoShortcut || keyOf(code & 0xFF, name) == Qt::Key_unknown) return {};
    QString prefix;
    if (code & kShift) prefix += QStringLiteral("Shift+");
    if (code & kCtrl) prefix += QStringLiteral("Ctrl+");
    if (code & kAlt) prefix += QStringLiteral("Alt+");
    return prefix + name;
}

void setShortcutCode(QAction& item, ShortcutCode code) {
    const QString caption = captionOf(item);
    const QString name = keyNameOf(code);
    // Our own key name after a tab, so the menu shows it instead of Qt's.
    item.setText(name.isEmpty() ? caption : caption + kTab + name);
    item.setShortcutContext(Qt::ApplicationShortcut);
    item.setShortcuts(keySequencesOf(code));
}

void takeKeysWhileOpen(QMenu& menu) { new MenuKeys(menu); }

QString captionOf(const QAction& item) { return item.text().section(kTab, 0, 0); }

QString shownKeyNameOf(const QAction& item) { return item.text().section(kTab, 1); }

}  // namespace sorvane
