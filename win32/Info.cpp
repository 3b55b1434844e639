#include "win32/Info.h"

#include <array>
#include <string>

#include "about/core/AboutTexts.h"
#include "about/core/VersionInfo.h"
#include "about/rules/OsVersion.h"
#include "about/rules/StatusReport.h"
#include "platform/Application.h"
#include "platform/PathRules.h"
#include "platform/SystemFigures.h"
#include "platform/UserLocale.h"
#include "platform/windows/WideText.h"

namespace sorvane::win32 {

namespace {

constexpr wchar_t kClassName[] = L"TInfoForm";
constexpr UINT_PTR kTimer = 1;
constexpr UINT kTimerPeriod = 500;

// Where each line of the report goes, in the order of StatusReportLines.
constexpr std::array<POINT, 9> kReportPlaces = {{
    {16, 248},
    {16, 264},
    {16, 280},
    {16, 312},
    {16, 328},
    {16, 344},
    {16, 360},
    {16, 376},
    {16, 392},
}};

struct InfoForm {
    HWND hwnd = nullptr;
    HFONT font = nullptr;
    std::array<HWND, 9> report{};
    bool closed = false;
};

std::wstring wide(const std::string& text) { return platform::wideOfBytes(text); }

HWND label(HWND parent, HFONT font, int x, int y, int width, const std::wstring& text) {
    HWND made = ::CreateWindowExW(0, L"STATIC", text.c_str(), WS_CHILD | WS_VISIBLE | SS_NOPREFIX, x, y,
                                  width, 16, parent, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return made;
}

void refreshReport(const InfoForm& form) {
    const StatusReportLines lines =
        ReportLinesOf(platform::ReadStatusSnapshot(), platform::UserNumberSeparators());
    const std::array<const std::string*, 9> texts = {
        &lines.phys,           &lines.pageFile,          &lines.virtualMemory,
        &lines.workingSetSize, &lines.pageFaultCount,    &lines.pagefileUsage,
        &lines.pagedPoolUsage, &lines.nonPagedPoolUsage, &lines.processTime,
    };
    for (std::size_t i = 0; i < texts.size(); ++i) ::SetWindowTextW(form.report[i], wide(*texts[i]).c_str());
}

void build(InfoForm& form) {
    const std::string executable = platform::ExecutablePath();
    auto version = [&executable](std::string_view key) { return GetVersionInfoString(key, executable); };
    ::SetWindowTextW(form.hwnd,
                     wide(InfoFormCaption(platform::ApplicationTitle(), version("FileVersion"))).c_str());
    HFONT font = form.font;
    label(form.hwnd, font, 56, 6, 260, wide(version("FileDescription")));
    label(form.hwnd, font, 56, 24, 260, wide(platform::nativePathRules().lastComponent(executable)));
    label(form.hwnd, font, 56, 48, 260, L"Ver." + wide(version("FileVersion")));
    label(form.hwnd, font, 56, 64, 260, wide(version("DeveropEnvironment")));
    label(form.hwnd, font, 56, 80, 260, wide(version("Thanks")));
    label(form.hwnd, font, 8, 214, 200, L"System Information");
#ifdef SORVANE_SYSTEM_VERSION_TEXT
    label(form.hwnd, font, 16, 232, 420, wide(DisplayedOsVersionText(platform::SystemVersionText())));
#endif
    label(form.hwnd, font, 8, 296, 200, L"Process Information");
    for (std::size_t i = 0; i < kReportPlaces.size(); ++i)
        form.report[i] = label(form.hwnd, font, kReportPlaces[i].x, kReportPlaces[i].y, 420, L"");
    refreshReport(form);
}

LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* form = reinterpret_cast<InfoForm*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (form != nullptr) {
        switch (message) {
            case WM_TIMER:
                if (wParam == kTimer) refreshReport(*form);
                return 0;
            case WM_CLOSE:
                form->closed = true;
                return 0;
            case WM_KEYDOWN:
            case WM_SYSKEYDOWN:
                // Any key closes it.
                form->closed = true;
                return 0;
            default:
                break;
        }
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

void registerClass() {
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &procedure;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
        windowClass.lpszClassName = kClassName;
        return ::RegisterClassExW(&windowClass) != 0;
    }();
    (void)registered;
}

}  // namespace

void ShowAboutBox(HWND owner) {
    registerClass();
    InfoForm form;
    form.font =
        ::CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Tahoma");
    RECT frame{0, 0, 440, 420};
    ::AdjustWindowRectEx(&frame, WS_CAPTION | WS_SYSMENU, FALSE, WS_EX_DLGMODALFRAME);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    form.hwnd = ::CreateWindowExW(WS_EX_DLGMODALFRAME, kClassName, L"", WS_CAPTION | WS_SYSMENU,
                                  work.left + (work.right - work.left - width) / 2,
                                  work.top + (work.bottom - work.top - height) / 2, width, height, owner,
                                  nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ::SetWindowLongPtrW(form.hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&form));
    build(form);
    ::SetTimer(form.hwnd, kTimer, kTimerPeriod, nullptr);

    // Modal: the owner takes no input, but still repaints, while it is open.
    ::EnableWindow(owner, FALSE);
    ::ShowWindow(form.hwnd, SW_SHOW);
    ::SetForegroundWindow(form.hwnd);
    MSG message{};
    while (!form.closed && ::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    if (message.message == WM_QUIT) ::PostQuitMessage(static_cast<int>(message.wParam));
    ::EnableWindow(owner, TRUE);
    ::KillTimer(form.hwnd, kTimer);
    ::SetWindowLongPtrW(form.hwnd, GWLP_USERDATA, 0);
    ::DestroyWindow(form.hwnd);
    ::DeleteObject(form.font);
    ::SetForegroundWindow(owner);
}

}  // namespace sorvane::win32
