/*
 * Shows one picture in a scrollable window by way of a screen-sized buffer. Painting first has
 * compose bring the buffer up to date from the picture source, then copies it shifted by the
 * scroll positions and fills the rest with the face colour. When the message for a finished decode
 * comes, the window is merely invalidated, so that the next paint picks up the picture and its
 * size. paintBox_ ties the parts together: compose sets it, and the scroll ranges and the copy are
 * worked out from it.
 */
#include "win32/Viewer.h"
#include "win32/WindowClass.h"

#include <algorithm>

#include "platform/windows_rules/WideText.h"
#include "win32/PictureDecoder.h"
#include "win32/PictureSource.h"

namespace sorvane::win32 {

namespace {

// Outer size of the new window, with frame, caption and scroll bars included.
constexpr int kWidth = 362;
constexpr int kHeight = 386;
constexpr int kLine = 16;
// A few pictures of the screen's size.
constexpr std::size_t kKeptBytes = 48U << 20;

void registerClass() {
    // Every pixel is painted by the window itself.
    static const bool registered = registerWindowClass(TForm2::kClassName, IDC_ARROW, nullptr, true);
    (void)registered;
}

int scrollPosition(HWND hwnd, int bar) {
    SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, 0, 0};
    ::GetScrollInfo(hwnd, bar, &info);
    return info.nPos;
}

}  // namespace

TForm2::TForm2(std::function<bool(const std::string&)> fileExists, HWND mainWindow)
    : fileExists_(std::move(fileExists)), main_(mainWindow) {
    registerClass();
    // Unowned, so that it stays in front of every window, the main one
    // included, and is not hidden with it.
    hwnd_ = ::CreateWindowExW(WS_EX_TOPMOST | WS_EX_CLIENTEDGE, kClassName, L"",
                              WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL, CW_USEDEFAULT, CW_USEDEFAULT,
                              kWidth, kHeight, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    // Made after the window, whose handle it needs, and before the procedure is installed, since
    // handling a message may use source_.
    source_ = std::make_unique<PictureSource>(hwnd_, ViewerBuffer.size(), kKeptBytes);
    ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ::SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TForm2::procedure));
    updateScrollBars();
}

TForm2::~TForm2() {
    // The user data is cleared first so that messages sent during destruction go to the default
    // procedure and not to an object being torn down.
    if (::IsWindow(hwnd_)) {
        ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        ::DestroyWindow(hwnd_);
    }
    // The worker ends here, after the decode it may be in.
    source_.reset();
}

bool TForm2::decoding() const { return source_->busy(); }

void TForm2::ShowPicture(const std::string& path) {
    ViewerPicture = fileExists_(path) ? path : std::string();
    // A picture decoded before sizes the paint box at once.
    compose();
    ::SetWindowTextW(hwnd_, platform::wideOfBytes(ViewerPicture).c_str());
    if (!placed_) {
        // Centred over the main window, halves truncated, never left of or
        // above the screen's origin; later showings keep the user's place.
        RECT main{};
        RECT own{};
        ::GetWindowRect(main_, &main);
        ::GetWindowRect(hwnd_, &own);
        const int width = own.right - own.left;
        const int height = own.bottom - own.top;
        // A main window from x 100 to 1100 and a viewer 362 wide give 100 + (1000 - 362) / 2 =
        // 419; one from 10 to 310 gives 10 - 31 = -21, raised to 0.
        const int left = std::max(0, static_cast<int>(main.left + (main.right - main.left - width) / 2));
        const int top = std::max(0, static_cast<int>(main.top + (main.bottom - main.top - height) / 2));
        ::SetWindowPos(hwnd_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        placed_ = true;
    }
    updateScrollBars();
    ::ShowWindow(hwnd_, SW_SHOW);
    ::SetForegroundWindow(hwnd_);
    ::SetActiveWindow(hwnd_);
    ::RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void TForm2::updateScrollBars() {
    // Setting one bar can change the client area and so the other's need:
    // twice settles it.
    for (int pass = 0; pass < 2; ++pass) {
        RECT client{};
        ::GetClientRect(hwnd_, &client);
        // nMax is inclusive, hence the - 1: a box 350 wide in a client 350 wide has range 0 to 349
        // and page 350, which hides the bar, while a client 300 wide leaves positions 0 to 50.
        // Without SIF_POS the position stays, unless the new range forces it lower.
        SCROLLINFO horizontal{sizeof horizontal,
                              SIF_RANGE | SIF_PAGE,
                              0,
                              paintBox_.width - 1,
                              static_cast<UINT>(client.right),
                              0,
                              0};
        ::SetScrollInfo(hwnd_, SB_HORZ, &horizontal, TRUE);
        SCROLLINFO vertical{sizeof vertical,
                            SIF_RANGE | SIF_PAGE,
                            0,
                            paintBox_.height - 1,
                            static_cast<UINT>(client.bottom),
                            0,
                            0};
        ::SetScrollInfo(hwnd_, SB_VERT, &vertical, TRUE);
    }
}

void TForm2::scroll(int bar, WORD request) {
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    ::GetScrollInfo(hwnd_, bar, &info);
    int position = info.nPos;
    // The left and right codes have the same values as the up and down ones, so these cases serve
    // both bars.
    switch (request) {
        case SB_LINELEFT:
            position -= kLine;
            break;
        case SB_LINERIGHT:
            position += kLine;
            break;
        case SB_PAGELEFT:
            position -= static_cast<int>(info.nPage);
            break;
        case SB_PAGERIGHT:
            position += static_cast<int>(info.nPage);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            // Read from the scroll info because the message itself carries only 16 bits of the
            // position.
            position = info.nTrackPos;
            break;
        case SB_LEFT:
            position = info.nMin;
            break;
        case SB_RIGHT:
            position = info.nMax;
            break;
        default:
            return;
    }
    info.fMask = SIF_POS;
    // May lie outside the range; Windows brings it back to 0 or to nMax - nPage + 1. With nMax 999
    // and a page of 300, SB_RIGHT asks for 999 and gets 700.
    info.nPos = position;
    ::SetScrollInfo(hwnd_, bar, &info, TRUE);
    ::InvalidateRect(hwnd_, nullptr, FALSE);
}

bool TForm2::compose() {
    const PixelSize limit = ViewerBuffer.size();
    const PictureSource::Composition shown = source_->compose({ViewerPicture, limit, true}, {});
    bool resized = false;
    // Only a picture with a width changes the paint box; otherwise the old size stays, and with it
    // the scroll range.
    if (shown.show == PictureSource::Show::Picture && shown.picture->natural.width > 0) {
        const PixelSize natural = shown.picture->natural;
        resized = natural.width != paintBox_.width || natural.height != paintBox_.height;
        paintBox_ = natural;
    }
    // The buffer does not grow, so the composed area is limited to its size: on a 1920x1080 screen
    // a 4000x900 picture gives a box of 1920x900.
    const PixelSize box{std::min(paintBox_.width, limit.width), std::min(paintBox_.height, limit.height)};
    if (shown.show == PictureSource::Show::Keep) {
        // Where the paint box grew beyond what was composed, white.
        ViewerBuffer.clearBeyond(composed_, box);
    } else {
        ViewerBuffer.clear(box.width, box.height);
        if (shown.picture) drawDecoded(ViewerBuffer.dc(), 0, 0, *shown.picture);
    }
    composed_ = box;
    return resized;
}

void TForm2::paint(HDC dc) const {
    RECT client{};
    ::GetClientRect(hwnd_, &client);
    // A position of 40 puts the box's left edge at -40, so the copy starts outside the window and
    // is clipped.
    const int x = -scrollPosition(hwnd_, SB_HORZ);
    const int y = -scrollPosition(hwnd_, SB_VERT);
    const int width = paintBox_.width;
    const int height = paintBox_.height;
    // Beyond the paint box the window's button-face colour.
    HBRUSH face = ::GetSysColorBrush(COLOR_BTNFACE);
    const RECT right{x + width, 0, client.right, client.bottom};
    const RECT below{0, y + height, std::min(static_cast<int>(client.right), x + width), client.bottom};
    ::FillRect(dc, &right, face);
    ::FillRect(dc, &below, face);

    ViewerBuffer.copyTo(dc, x, y, width, height);
}

LRESULT CALLBACK TForm2::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* form = reinterpret_cast<TForm2*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (form == nullptr) return ::DefWindowProcW(hwnd, message, wParam, lParam);
    return form->handle(message, wParam, lParam);
}

LRESULT TForm2::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND:
            // Reports the erasing as done, so no background flashes before the copy.
            return 1;
        case WM_PAINT: {
            // The file is looked at afresh; a picture decoded to another
            // size than the paint box had resizes the scroll range first.
            if (compose()) updateScrollBars();
            PAINTSTRUCT paintStruct{};
            // Begun after the scroll bars are settled, so that client area they uncover belongs to
            // this same paint.
            HDC dc = ::BeginPaint(hwnd_, &paintStruct);
            paint(dc);
            ::EndPaint(hwnd_, &paintStruct);
            return 0;
        }
        case WM_PRINTCLIENT:
            if (compose()) updateScrollBars();
            paint(reinterpret_cast<HDC>(wParam));
            return 0;
        case WM_SIZE:
            updateScrollBars();
            ::InvalidateRect(hwnd_, nullptr, FALSE);
            return 0;
        case WM_HSCROLL:
            scroll(SB_HORZ, LOWORD(wParam));
            return 0;
        case WM_VSCROLL:
            scroll(SB_VERT, LOWORD(wParam));
            return 0;
        // Not passed on, as the default handling would destroy the window.
        case WM_CLOSE:
            ::ShowWindow(hwnd_, SW_HIDE);
            return 0;
        case PictureSource::kDecodedMessage:
            if (source_->takeDecoded(ViewerPicture)) ::InvalidateRect(hwnd_, nullptr, FALSE);
            return 0;
        default:
            break;
    }
    return ::DefWindowProcW(hwnd_, message, wParam, lParam);
}

}  // namespace sorvane::win32
