// Sorvane for Windows: a picture browser for culling. One window thread;
// the main window and the viewer live until the program ends.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include "win32/Main.h"
#include "win32/Viewer.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);
    int exitCode = 0;
    {
        sorvane::win32::TForm1 Form1;
        sorvane::win32::TForm2 Form2([&Form1](const std::string& path) { return Form1.fileExists(path); },
                                     Form1.handle());
        Form1.setViewer(&Form2);
        // The first ShowWindow of a process may take the starter's show
        // state instead of its own; the window always starts maximised.
        ::ShowWindow(Form1.handle(), SW_SHOWMAXIMIZED);
        ::ShowWindow(Form1.handle(), SW_SHOWMAXIMIZED);
        ::UpdateWindow(Form1.handle());

        // Every key press is offered to the main menu's shortcuts first,
        // whichever of the program's windows is active.
        MSG message{};
        while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
            if (Form1.TakeKey(message)) continue;
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        exitCode = static_cast<int>(message.wParam);
        Form1.setViewer(nullptr);
    }
    if (SUCCEEDED(com)) ::CoUninitialize();
    return exitCode;
}
