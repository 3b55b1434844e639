#pragma once

#include <windows.h>

// The program's message flags have the names that <windows.h> makes
// macros (with the same values); the macros stand aside while they are
// declared.
#pragma push_macro("MB_OK")
#undef MB_OK
#pragma push_macro("MB_YESNO")
#undef MB_YESNO
#pragma push_macro("MB_ICONERROR")
#undef MB_ICONERROR
#pragma push_macro("MB_ICONQUESTION")
#undef MB_ICONQUESTION
#pragma push_macro("MB_ICONWARNING")
#undef MB_ICONWARNING
#pragma push_macro("MB_ICONINFORMATION")
#undef MB_ICONINFORMATION
#pragma push_macro("MB_TOPMOST")
#undef MB_TOPMOST
#pragma push_macro("IDOK")
#undef IDOK
#pragma push_macro("IDYES")
#undef IDYES
#pragma push_macro("IDNO")
#undef IDNO
#include "platform/MessagePrompt.h"
#pragma pop_macro("MB_OK")
#pragma pop_macro("MB_YESNO")
#pragma pop_macro("MB_ICONERROR")
#pragma pop_macro("MB_ICONQUESTION")
#pragma pop_macro("MB_ICONWARNING")
#pragma pop_macro("MB_ICONINFORMATION")
#pragma pop_macro("MB_TOPMOST")
#pragma pop_macro("IDOK")
#pragma pop_macro("IDYES")
#pragma pop_macro("IDNO")

namespace sorvane::win32 {

// The program's messages as Windows message boxes (MessageBoxW), topmost,
// owned by the program's most recently active window, which they disable
// while they are open.
class BoxPrompt final : public platform::MessagePrompt {
public:
    explicit BoxPrompt(HWND mainWindow) : mainWindow_(mainWindow) {}
    platform::Answer Show(const platform::Message& message) override;

private:
    HWND mainWindow_;
};

}  // namespace sorvane::win32
