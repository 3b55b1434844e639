/*
 * Lets the user drag a bar by mouse capture: the press stores where the bar was grabbed and draws
 * a line, each move erases that line and draws the next, and the release erases the last one and
 * hands the new x to the callback. The bar itself is not moved here. The window finds its object
 * through its user data, so the object must stay at one address while the window lives.
 */
#include "win32/Splitter.h"
#include "win32/WindowClass.h"

#include <windowsx.h>

namespace sorvane::win32 {

namespace {

constexpr wchar_t kClassName[] = L"SorvaneSplitter";

void registerClass() {
    // Runs once however many splitters are made; a second registration of the name would fail.
    static const bool registered =
        registerWindowClass(kClassName, IDC_SIZEWE, ::GetSysColorBrush(COLOR_BTNFACE), false);
    (void)registered;
}

// A 50 % grey pattern that inverts every other pixel.
HBRUSH halftoneBrush() {
    static const HBRUSH brush = [] {
        const WORD rows[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
        HBITMAP pattern = ::CreateBitmap(8, 8, 1, 1, rows);
        // The brush keeps its own copy of the pattern, so the bitmap can go at once.
        HBRUSH made = ::CreatePatternBrush(pattern);
        ::DeleteObject(pattern);
        return made;
    }();
    return brush;
}

}  // namespace

Splitter::Splitter(HWND parent, std::function<void(int)> dropped)
    : parent_(parent), dropped_(std::move(dropped)) {
    registerClass();
    hwnd_ = ::CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent, nullptr,
                              ::GetModuleHandleW(nullptr), nullptr);
    ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ::SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Splitter::procedure));
}

int Splitter::parentX(LPARAM lParam) const {
    // The signed macros matter: with the capture held, the pointer can be left of the bar and its
    // x negative. Grabbed at 2 in a bar at 200, a pointer at 30 gives 230 - 2 = 228.
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ::MapWindowPoints(hwnd_, parent_, &point, 1);
    return point.x - grab_;
}

// Inverts pixels, so a second call with the same x takes the line away again.
void Splitter::drawLine(int x) const {
    RECT client{};
    ::GetClientRect(parent_, &client);
    HDC dc = ::GetDCEx(parent_, nullptr, DCX_CACHE | DCX_LOCKWINDOWUPDATE);
    HGDIOBJ old = ::SelectObject(dc, halftoneBrush());
    RECT bar{};
    ::GetWindowRect(hwnd_, &bar);
    ::PatBlt(dc, x, 0, kWidth, bar.bottom - bar.top, PATINVERT);
    ::SelectObject(dc, old);
    ::ReleaseDC(parent_, dc);
}

LRESULT CALLBACK Splitter::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* splitter = reinterpret_cast<Splitter*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (splitter != nullptr) {
        switch (message) {
            case WM_LBUTTONDOWN:
                splitter->grab_ = GET_X_LPARAM(lParam);
                ::SetCapture(hwnd);
                // Needs grab_ set first, as parentX subtracts it.
                splitter->lineX_ = splitter->parentX(lParam);
                splitter->drawLine(splitter->lineX_);
                return 0;
            case WM_MOUSEMOVE:
                if (::GetCapture() == hwnd) {
                    splitter->drawLine(splitter->lineX_);
                    splitter->lineX_ = splitter->parentX(lParam);
                    splitter->drawLine(splitter->lineX_);
                }
                return 0;
            case WM_LBUTTONUP:
                if (::GetCapture() == hwnd) {
                    splitter->drawLine(splitter->lineX_);
                    ::ReleaseCapture();
                    splitter->dropped_(splitter->parentX(lParam));
                }
                return 0;
            case WM_CAPTURECHANGED:
                return 0;
            default:
                break;
        }
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace sorvane::win32
