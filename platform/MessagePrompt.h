#pragma once

#include <string>

namespace sorvane::platform {

// Flags of a message box, as the program's commands pass them: one button
// set and one icon. TopMessageBox adds MB_TOPMOST itself.
enum : unsigned {
    MB_OK = 0x0,
    MB_YESNO = 0x4,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONINFORMATION = 0x40,
    MB_TOPMOST = 0x40000,
};

// The button that closed a message box.
enum : int {
    IDOK = 1,
    IDYES = 6,
    IDNO = 7,
};

// The one way in which the program shows a message of its own. Texts are
// UTF-8; a file name in them may hold bytes that are not, and shows with a
// replacement character there.
class MessagePrompt {
public:
    virtual ~MessagePrompt() = default;

    // Brings the program's most recently active window to the front, shows a
    // modal box above every window of the program and returns the button
    // pressed. A Yes/No box has Yes as its default and cannot be dismissed
    // without an answer.
    virtual int TopMessageBox(const std::string& text, const std::string& caption, unsigned flags) = 0;
};

}  // namespace sorvane::platform
