/*
 * Shows a modal information window with program details, clickable labels and a system report that
 * keeps updating. ShowAboutBox holds the InfoForm on its stack, ties it to the window through
 * GWLP_USERDATA, has build create the labels, and then runs its own message loop. The window
 * procedure finds the form through that pointer, runs the clicked label's command, refreshes the
 * report on a timer and sets closed to end the loop. The pointer must be set before messages need
 * the form and cleared before the form goes out of scope.
 */
#include "win32/Info.h"

#include <array>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "about/core/AboutTexts.h"
#include "about/core/MakerConstants.h"
#include "about/core/VersionInfo.h"
#include "about/core/WindowsVersionText.h"
#include "about/rules/OsVersion.h"
#include "about/rules/StatusReport.h"
#include "platform/Application.h"
#include "platform/FileProperties.h"
#include "platform/PathRules.h"
#include "platform/ShellOpen.h"
#include "platform/Shortcut.h"
#include "platform/SystemFigures.h"
#include "platform/UserFolders.h"
#include "platform/UserLocale.h"
#include "platform/windows_rules/WideText.h"
#include "win32/ModalScope.h"

namespace sorvane::win32 {

namespace {

constexpr wchar_t kClassName[] = L"TInfoForm";
constexpr UINT_PTR kTimer = 1;
// In milliseconds, so the report is refreshed about twice a second.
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

// Plain labels are created with id 0, so an id from here up marks a clickable label, both for
// running its command and for its colour.
constexpr int kFirstCommandId = 200;

// The window keeps a raw pointer to this, so it must stay at one address until that pointer is
// cleared.
struct InfoForm {
    HWND hwnd = nullptr;
    HFONT font = nullptr;
    std::array<HWND, 9> report{};
    // The labels that act when clicked, by control id from kFirstCommandId.
    std::vector<std::function<void()>> commands;
    // Ends the loop in ShowAboutBox, which then destroys the window itself.
    bool closed = false;
};

std::string executableName() { return platform::nativePathRules().lastComponent(platform::ExecutablePath()); }

// The shortcut's name: the executable's file name without its last
// extension.
std::string shortcutName() {
    // "tool.v2.exe" gives "tool.v2". A name without a dot, or with its last dot at the very start,
    // is kept whole.
    const std::string name = executableName();
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// The toolkit's default error report: the error's text under the
// application title, with the error icon; the program goes on.
void showError(HWND owner, const std::string& text) {
    ::MessageBoxW(owner, platform::wideOfBytes(text).c_str(),
                  platform::wideOfBytes(platform::ApplicationTitle()).c_str(), MB_ICONERROR | MB_OK);
}

// Runs from a click, inside the window procedure. Standard exceptions are caught here and shown,
// so they do not travel out through the system's callback.
void writeShortcut(HWND owner, platform::SpecialFolder folder) {
    try {
        platform::CreateShortcut(platform::ExecutablePath(), platform::GetSpecialFolder(folder),
                                 shortcutName());
    } catch (const std::exception& error) {
        showError(owner, error.what());
    }
}

std::wstring wide(const std::string& text) { return platform::wideOfBytes(text); }

// The font is borrowed: WM_SETFONT hands over no ownership, so it has to outlive the label.
// SS_NOPREFIX draws '&' as itself instead of underlining the next letter.
HWND label(HWND parent, HFONT font, int x, int y, int width, const std::wstring& text) {
    HWND made = ::CreateWindowExW(0, L"STATIC", text.c_str(), WS_CHILD | WS_VISIBLE | SS_NOPREFIX, x, y,
                                  width, 16, parent, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return made;
}

void refreshReport(const InfoForm& form) {
    const StatusReportLines lines =
        ReportLinesOf(platform::ReadStatusSnapshot(), platform::UserNumberSeparators());
    // Must follow the order of kReportPlaces, since text i goes into the label made at place i.
    const std::array<const std::string*, 9> texts = {
        &lines.phys,           &lines.pageFile,          &lines.virtualMemory,
        &lines.workingSetSize, &lines.pageFaultCount,    &lines.pagefileUsage,
        &lines.pagedPoolUsage, &lines.nonPagedPoolUsage, &lines.processTime,
    };
    for (std::size_t i = 0; i < texts.size(); ++i) ::SetWindowTextW(form.report[i], wide(*texts[i]).c_str());
}

// A label that runs `action` when clicked, drawn as a link.
void command(InfoForm& form, int x, int y, int width, const std::wstring& text,
             std::function<void()> action) {
    // Taken before the action is appended, so id - kFirstCommandId is the action's index: the
    // first label gets 200 and action 0, the fourth 203 and action 3.
    const int id = kFirstCommandId + static_cast<int>(form.commands.size());
    // Without SS_NOTIFY a static control sends its parent no STN_CLICKED, and the action would
    // never run.
    HWND made = ::CreateWindowExW(
        0, L"STATIC", text.c_str(), WS_CHILD | WS_VISIBLE | SS_NOPREFIX | SS_NOTIFY, x, y, width, 16,
        form.hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(form.font), FALSE);
    form.commands.push_back(std::move(action));
}

void build(InfoForm& form) {
    const std::string executable = platform::ExecutablePath();
    // Holds a reference to the local path, which is fine because it is called only while build
    // runs.
    auto version = [&executable](std::string_view key) { return GetVersionInfoString(key, executable); };
    ::SetWindowTextW(form.hwnd,
                     wide(InfoFormCaption(platform::ApplicationTitle(), version("FileVersion"))).c_str());
    HFONT font = form.font;
    label(form.hwnd, font, 56, 6, 260, wide(version("FileDescription")));
    label(form.hwnd, font, 56, 48, 260, L"Ver." + wide(version("FileVersion")));
    label(form.hwnd, font, 56, 64, 260, wide(version("DeveropEnvironment")));
    label(form.hwnd, font, 56, 80, 260, wide(version("Thanks")));
    // A local copy, so the shortcut actions capture the handle by value and need no reference to
    // the form.
    HWND hwnd = form.hwnd;
    command(form, 56, 24, 260, wide(executableName()),
            [] { platform::ShowFileProperties(platform::ExecutablePath()); });
    command(form, 56, 100, 260, wide(HomePageUrl), [] { platform::ShellOpen(HomePageUrl); });
    command(form, 56, 116, 260, L"(" + wide(AuthorName) + L")", [] { platform::ShellOpen(AuthorSearchUrl); });
    command(form, 56, 128, 260, wide(MailAddress),
            [] { platform::ShellOpen(MailLink(MailAddress, executableName())); });
    command(form, 56, 144, 260, L"Open Folder This Program Installed",
            [] { platform::ShellOpen(platform::nativePathRules().pathPart(platform::ExecutablePath())); });
    command(form, 56, 160, 180, L"Create Shortcut on \"Desktop\"",
            [hwnd] { writeShortcut(hwnd, platform::SpecialFolder::Desktop); });
    command(form, 56, 176, 180, L"Create Shortcut into \"Startup\"",
            [hwnd] { writeShortcut(hwnd, platform::SpecialFolder::Startup); });
    command(form, 240, 176, 50, L"(Open)",
            [] { platform::ShellOpen(platform::MakeSpecialFolder(platform::SpecialFolder::Startup)); });
    command(form, 56, 192, 180, L"Create Shortcut into \"SendTo\"",
            [hwnd] { writeShortcut(hwnd, platform::SpecialFolder::SendTo); });
    command(form, 240, 192, 50, L"(Open)",
            [] { platform::ShellOpen(platform::MakeSpecialFolder(platform::SpecialFolder::SendTo)); });
    label(form.hwnd, font, 8, 214, 200, L"System Information");
    label(form.hwnd, font, 16, 232, 420, wide(DisplayedWindowsVersionText()));
    label(form.hwnd, font, 8, 296, 200, L"Process Information");
    // These labels start out empty; the refresh below fills them before the window is shown,
    // without waiting for the first timer tick.
    for (std::size_t i = 0; i < kReportPlaces.size(); ++i)
        form.report[i] = label(form.hwnd, font, kReportPlaces[i].x, kReportPlaces[i].y, 420, L"");
    refreshReport(form);
}

LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null for the messages sent during creation and again during destruction, when the pointer
    // has been cleared. Those go straight to DefWindowProcW.
    auto* form = reinterpret_cast<InfoForm*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (form != nullptr) {
        switch (message) {
            case WM_COMMAND: {
                // Signed, so an id below 200 gives a negative index and fails the check below: a
                // plain label's id 0 gives -200.
                const int index = LOWORD(wParam) - kFirstCommandId;
                if (HIWORD(wParam) == STN_CLICKED && index >= 0 &&
                    index < static_cast<int>(form->commands.size()))
                    form->commands[static_cast<std::size_t>(index)]();
                return 0;
            }
            case WM_CTLCOLORSTATIC: {
                // Links in blue, the rest in the window's text colour.
                HDC dc = reinterpret_cast<HDC>(wParam);
                const int id = ::GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
                ::SetTextColor(dc, id >= kFirstCommandId ? RGB(0, 0, 255) : ::GetSysColor(COLOR_WINDOWTEXT));
                ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
                // The brush paints the rest of the label in the same colour as the text
                // background. It belongs to the system and must not be deleted.
                return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
            }
            case WM_TIMER:
                if (wParam == kTimer) refreshReport(*form);
                return 0;
            // Not passed on, because DefWindowProcW would destroy the window while the loop and
            // the cleanup in ShowAboutBox still use it.
            case WM_CLOSE:
                form->closed = true;
                return 0;
            case WM_KEYDOWN:
            // Covers F10 and keys pressed with Alt, which do not arrive as WM_KEYDOWN.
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
    // The static initialiser runs once per process, so opening the box again does not try to
    // register the class a second time.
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
    // A negative height asks for a character height of 11 pixels, without internal leading. The
    // labels share this font, so it is deleted only after the window is destroyed.
    form.font =
        ::CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Tahoma");
    // The size of the client area, which the label positions assume. The next call widens it to
    // the outer size, which moves left and top below 0, so the width and height are taken as
    // differences.
    RECT frame{0, 0, 440, 420};
    ::AdjustWindowRectEx(&frame, WS_CAPTION | WS_SYSMENU, FALSE, WS_EX_DLGMODALFRAME);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Created without WS_VISIBLE so that it can be filled before it appears. It is centred in the
    // work area: 1920 wide with a window of 446 gives an offset of 737.
    form.hwnd = ::CreateWindowExW(WS_EX_DLGMODALFRAME, kClassName, L"", WS_CAPTION | WS_SYSMENU,
                                  work.left + (work.right - work.left - width) / 2,
                                  work.top + (work.bottom - work.top - height) / 2, width, height, owner,
                                  nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ::SetWindowLongPtrW(form.hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&form));
    build(form);
    ::SetTimer(form.hwnd, kTimer, kTimerPeriod, nullptr);

    // Modal: the program's other windows take no input, but still repaint,
    // while it is open.
    std::optional<ModalScope> modal(std::in_place);
    ::ShowWindow(form.hwnd, SW_SHOW);
    ::SetForegroundWindow(form.hwnd);
    MSG message{};
    // The flag is tested before GetMessageW, which would otherwise wait for another message after
    // the one that closed the form.
    while (!form.closed && ::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    // This loop has consumed the WM_QUIT, so it is posted again with its exit code for the
    // enclosing loop to end as well.
    if (message.message == WM_QUIT) ::PostQuitMessage(static_cast<int>(message.wParam));
    // Ended before the window is destroyed, so that the owner can take input and be activated
    // again. Windows does not activate a disabled window in place of the one that goes, and
    // another program could come to the front.
    modal.reset();
    ::KillTimer(form.hwnd, kTimer);
    ::SetWindowLongPtrW(form.hwnd, GWLP_USERDATA, 0);
    ::DestroyWindow(form.hwnd);
    ::DeleteObject(form.font);
    ::SetForegroundWindow(owner);
}

}  // namespace sorvane::win32
