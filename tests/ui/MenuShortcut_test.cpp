/*
 * Checks how shortcut codes turn into Qt key sequences and key names, and what a code does to a
 * menu action. One parameterised test feeds each CodeCase to both lookups, keySequencesOf and
 * keyNameOf. A second test puts a code on a QAction and takes it off again, reading back caption,
 * shown name and shortcut.
 */
#include "ui/MenuShortcut.h"

#include <ostream>
#include <string>

#include <QAction>

#include <gtest/gtest.h>

namespace sorvane {
namespace {

struct CodeCase {
    const char* name;
    ShortcutCode code;
    QList<QKeySequence> keys;
    const char* keyName;
};

// GoogleTest finds this by the argument's namespace and prints the case's name when a test fails.
void PrintTo(const CodeCase& c, std::ostream* out) { *out << c.name; }

class ShortcutCodeTest : public testing::TestWithParam<CodeCase> {};

TEST_P(ShortcutCodeTest, GivesTheKeysAndTheNameShown) {
    const CodeCase& c = GetParam();
    EXPECT_EQ(keySequencesOf(c.code), c.keys);
    EXPECT_EQ(keyNameOf(c.code), QString::fromLatin1(c.keyName));
}

// The low byte is the key and the bits above it the modifiers: 0xC041 is Alt 0x8000, Ctrl 0x4000
// and A 0x41. Enter needs two sequences, as Qt tells the main Return key from the keypad's Enter.
// Both 0 and the unknown key 0x00FF give no sequence and an empty name.
INSTANTIATE_TEST_SUITE_P(
    Codes, ShortcutCodeTest,
    testing::Values(
        CodeCase{"Enter", 0x000D, {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}, "Enter"},
        CodeCase{"Backspace", 0x0008, {QKeySequence(Qt::Key_Backspace)}, "BkSp"},
        CodeCase{"Right", 0x0027, {QKeySequence(Qt::Key_Right)}, "Right"},
        CodeCase{"Left", 0x0025, {QKeySequence(Qt::Key_Left)}, "Left"},
        CodeCase{"Space", 0x0020, {QKeySequence(Qt::Key_Space)}, "Space"},
        CodeCase{"F1", 0x0070, {QKeySequence(Qt::Key_F1)}, "F1"},
        CodeCase{"Delete", 0x002E, {QKeySequence(Qt::Key_Delete)}, "Del"},
        CodeCase{"ShiftEnter",
                 0x200D,
                 {QKeySequence(Qt::ShiftModifier | Qt::Key_Return),
                  QKeySequence(Qt::ShiftModifier | Qt::Key_Enter)},
                 "Shift+Enter"},
        CodeCase{"CtrlAltA",
                 0xC041,
                 {QKeySequence(Qt::ControlModifier | Qt::AltModifier | Qt::Key_A)},
                 "Ctrl+Alt+A"},
        CodeCase{"F12", 0x007B, {QKeySequence(Qt::Key_F12)}, "F12"}, CodeCase{"None", 0, {}, ""},
        CodeCase{"UnknownKey", 0x00FF, {}, ""}),
    [](const testing::TestParamInfo<CodeCase>& param) { return std::string(param.param.name); });

TEST(SetShortcutCode, ShowsTheKeyNameAfterTheCaptionAndRemovesIt) {
    QAction item(QStringLiteral("フォルダ削除"));
    setShortcutCode(item, 0x002E);
    EXPECT_EQ(captionOf(item), QStringLiteral("フォルダ削除"));
    EXPECT_EQ(shownKeyNameOf(item), QStringLiteral("Del"));
    EXPECT_EQ(item.shortcut(), QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(item.shortcutContext(), Qt::ApplicationShortcut);

    // Taking the shortcut off has to leave the bare caption as the text, with no key name or
    // separator behind it.
    setShortcutCode(item, kNoShortcut);
    EXPECT_EQ(item.text(), QStringLiteral("フォルダ削除"));
    EXPECT_TRUE(item.shortcut().isEmpty());
}

}  // namespace
}  // namespace sorvane
