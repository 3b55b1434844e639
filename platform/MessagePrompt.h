#pragma once

#include <string>

namespace sorvane::platform {

// Flags of a message box, as the program's commands pass them to
// TopMessageBox: one button set and one icon. TopMessageBox adds
// MB_TOPMOST itself.
enum : unsigned {
    MB_OK = 0x0,
    MB_YESNO = 0x4,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_TOPMOST = 0x40000,
};

// The button that closed a message box, as TopMessageBox returns it.
enum : int {
    IDOK = 1,
    IDYES = 6,
    IDNO = 7,
};

// A message box as the system shows it. Texts are UTF-8; a file name in
// them may hold bytes that are not, and shows with a replacement character
// there.
struct Message {
    enum class Buttons { Ok, YesNo };
    enum class Icon { None, Error, Question, Warning, Information };

    std::string text;
    std::string caption;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;

    friend bool operator==(const Message&, const Message&) = default;
};

enum class Answer { Ok, Yes, No };

// The one way in which the program shows a message of its own.
class MessagePrompt {
public:
    virtual ~MessagePrompt() = default;

    // Brings the program's most recently active window to the front, shows
    // `message` in a modal box above every window of the program and returns
    // the button pressed. A Yes/No box has Yes as its default and cannot be
    // dismissed without an answer.
    virtual Answer Show(const Message& message) = 0;

    // Show for the program's commands, which speak in message box flags
    // (MB_*) and button codes (ID*): a Yes/No box for MB_YESNO, else an OK
    // box, with the icon that the flags name.
    int TopMessageBox(const std::string& text, const std::string& caption, unsigned flags);
};

// The box that TopMessageBox shows for these flags, and the code it returns
// for an answer.
[[nodiscard]] Message MessageOfFlags(const std::string& text, const std::string& caption, unsigned flags);
[[nodiscard]] int ButtonCodeOf(Answer answer);

}  // namespace sorvane::platform
