/*
 * Joins a child window to a picture source and an off-screen buffer. A paint asks the source what
 * to show at the present size, changes the buffer to match and copies it out. While a decode is
 * pending the buffer keeps its content, and the message posted at its end invalidates the pane, so
 * that the next paint can use the result.
 */
#include "win32/PreviewPane.h"
#include "win32/WindowClass.h"

#include <algorithm>

#include "win32/PictureDecoder.h"
#include "win32/PictureSource.h"

namespace sorvane::win32 {

namespace {

constexpr wchar_t kClassName[] = L"SorvanePreviewPane";
// A dozen pictures of a full-screen pane.
constexpr std::size_t kKeptBytes = 64U << 20;

void registerClass() {
    // Opaque: nothing is painted beneath the pane.
    static const bool registered = registerWindowClass(kClassName, IDC_ARROW, nullptr, false);
    (void)registered;
}

}  // namespace

PreviewPane::PreviewPane(HWND parent, std::function<std::string()> currentPicture,
                         std::function<std::vector<std::string>()> ahead)
    : currentPicture_(std::move(currentPicture)), ahead_(std::move(ahead)) {
    registerClass();
    hwnd_ = ::CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0, 0, parent,
                              nullptr, ::GetModuleHandleW(nullptr), nullptr);
    // Needs the window's handle for its messages. The user data is then set before the procedure
    // is swapped, so the new procedure finds its pane from the first message on.
    source_ = std::make_unique<PictureSource>(hwnd_, buffer_.size(), kKeptBytes);
    ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ::SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PreviewPane::procedure));
}

PreviewPane::~PreviewPane() {
    // The window may outlive this object or be gone already. With the user data cleared, later
    // messages fall through to the default procedure.
    if (::IsWindow(hwnd_)) ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    // The worker ends here, after the decode it may be in.
    source_.reset();
}

void PreviewPane::repaintNow() const {
    ::RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

bool PreviewPane::decoding() const { return source_->busy(); }

void PreviewPane::paint(HDC target) {
    RECT client{};
    ::GetClientRect(hwnd_, &client);
    const PixelSize limit = buffer_.size();
    // The part of the client area that the buffer can hold: a client of 2000x900 over a buffer of
    // 1920x1080 gives 1920x900.
    const PixelSize pane{std::min(static_cast<int>(client.right), limit.width),
                         std::min(static_cast<int>(client.bottom), limit.height)};
    std::vector<PictureKey> ahead;
    if (ahead_)
        for (std::string& path : ahead_()) ahead.push_back({std::move(path), pane});
    const PictureSource::Composition shown = source_->compose({currentPicture_(), pane}, ahead);
    if (shown.show == PictureSource::Show::Keep) {
        // Where the pane grew beyond what was composed, white.
        buffer_.clearBeyond(composed_, pane);
    } else {
        // Cleared even before a picture is drawn, as it may be smaller than the pane or have no
        // pixels.
        buffer_.clear(pane.width, pane.height);
        if (shown.picture) drawDecoded(buffer_.dc(), 0, 0, *shown.picture);
    }
    // Set only after clearBeyond has used the old size, and on shrinking too: a pane going from
    // 500 to 300 and back to 400 wide, still keeping its content, has the strip from 300 cleared.
    composed_ = pane;
    buffer_.copyTo(target, 0, 0, client.right, client.bottom);
}

void PreviewPane::decoded() {
    // The path is asked for afresh, so a decode of a picture already left is kept without a
    // repaint.
    if (source_->takeDecoded(currentPicture_())) ::InvalidateRect(hwnd_, nullptr, FALSE);
}

LRESULT CALLBACK PreviewPane::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* pane = reinterpret_cast<PreviewPane*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (pane != nullptr) {
        switch (message) {
            case WM_ERASEBKGND:
                return 1;
            case WM_PAINT: {
                PAINTSTRUCT paint{};
                // Also validates the update region; without it WM_PAINT would keep coming.
                HDC dc = ::BeginPaint(hwnd, &paint);
                pane->paint(dc);
                ::EndPaint(hwnd, &paint);
                return 0;
            }
            case WM_PRINTCLIENT:
                // Here the caller supplies the device context, so there is no BeginPaint.
                pane->paint(reinterpret_cast<HDC>(wParam));
                return 0;
            case PictureSource::kDecodedMessage:
                pane->decoded();
                return 0;
            default:
                break;
        }
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace sorvane::win32
