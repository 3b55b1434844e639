#include "win32/BoxPrompt.h"

#include "platform/windows_rules/WideText.h"
#include "win32/ModalScope.h"

namespace sorvane::win32 {

namespace {

// Texts are UTF-8, with file names in them as the platform gives them
// (WTF-8), so the whole text reads back to the name's own units.
std::wstring wide(const std::string& text) {
    std::wstring units;
    if (platform::wideOfBytes(text, units)) return units;
    const int length =
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    units.resize(static_cast<std::size_t>(length));
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), units.data(), length);
    return units;
}

UINT iconFlag(platform::Message::Icon icon) {
    switch (icon) {
        case platform::Message::Icon::Error:
            return MB_ICONERROR;
        case platform::Message::Icon::Question:
            return MB_ICONQUESTION;
        case platform::Message::Icon::Warning:
            return MB_ICONWARNING;
        case platform::Message::Icon::Information:
            return MB_ICONINFORMATION;
        case platform::Message::Icon::None:
            break;
    }
    return 0;
}

}  // namespace

platform::Answer BoxPrompt::Show(const platform::Message& message) {
    // Owned by the program's window that was active last (the viewer, when
    // a key there asked), so that it comes up in front of it, and never
    // below the always-on-top viewer; every other window of the program
    // takes no input while it is open, as the owner does.
    HWND owner = ::GetActiveWindow();
    if (owner == nullptr || !::IsWindowVisible(owner)) owner = ::GetLastActivePopup(mainWindow_);
    if (owner == nullptr || !::IsWindowVisible(owner)) owner = mainWindow_;
    ::SetForegroundWindow(owner);
    const ModalScope modal(owner);

    const bool yesNo = message.buttons == platform::Message::Buttons::YesNo;
    // MB_TOPMOST keeps the box above every window; Wine 8 does not make
    // the box topmost, but as the owner's box it still comes up in front.
    const UINT flags = (yesNo ? MB_YESNO | MB_DEFBUTTON1 : MB_OK) | iconFlag(message.icon) | MB_TOPMOST;
    const int pressed =
        ::MessageBoxW(owner, wide(message.text).c_str(), wide(message.caption).c_str(), flags);
    if (!yesNo) return platform::Answer::Ok;
    return pressed == IDYES ? platform::Answer::Yes : platform::Answer::No;
}

}  // namespace sorvane::win32
