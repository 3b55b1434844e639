/*
 * Translates message box flags into a Message and the Answer back into a button code.
 * TopMessageBox chains both around the virtual Show, which a derived class supplies.
 */
#include "platform/MessagePrompt.h"

namespace sorvane::platform {

namespace {

constexpr unsigned ButtonMask = 0xF;
constexpr unsigned IconMask = 0xF0;

Message::Icon iconOf(unsigned flags) {
    // The icon is a number within the mask, not a set of separate bits, so the whole field is
    // compared: flags 0x34 give 0x30 here, a Warning, and 0x4 under ButtonMask, a Yes/No box.
    switch (flags & IconMask) {
        case MB_ICONERROR:
            return Message::Icon::Error;
        case MB_ICONQUESTION:
            return Message::Icon::Question;
        case MB_ICONWARNING:
            return Message::Icon::Warning;
        case MB_ICONINFORMATION:
            return Message::Icon::Information;
        default:
            return Message::Icon::None;
    }
}

}  // namespace

Message MessageOfFlags(const std::string& text, const std::string& caption, unsigned flags) {
    const bool yesNo = (flags & ButtonMask) == MB_YESNO;
    return {text, caption, yesNo ? Message::Buttons::YesNo : Message::Buttons::Ok, iconOf(flags)};
}

int ButtonCodeOf(Answer answer) {
    switch (answer) {
        case Answer::Yes:
            return IDYES;
        case Answer::No:
            return IDNO;
        case Answer::Ok:
            // Leaves the switch for the final return, which also covers a value outside the
            // enumeration.
            break;
    }
    return IDOK;
}

int MessagePrompt::TopMessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    return ButtonCodeOf(Show(MessageOfFlags(text, caption, flags)));
}

}  // namespace sorvane::platform
