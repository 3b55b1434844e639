#include "win32/PreviewPane.h"
#include "win32/WindowClass.h"

#include <algorithm>
#include <cmath>

#include "win32/PictureDecoder.h"

namespace sorvane::win32 {

namespace {

constexpr wchar_t kClassName[] = L"SorvanePreviewPane";

// A scaled size in whole pixels: the fitted rectangle keeps fractions, the
// decoder's scaler takes whole pixels.
PixelSize drawnSize(PixelSize picture, PixelSize pane) {
    const DrawRect rect = fitToPane(picture, pane);
    if (rect.natural) return picture;
    return {std::max(1, static_cast<int>(std::lround(rect.width))),
            std::max(1, static_cast<int>(std::lround(rect.height)))};
}

void registerClass() {
    // Opaque: nothing is painted beneath the pane.
    static const bool registered = registerWindowClass(kClassName, IDC_ARROW, nullptr, false);
    (void)registered;
}

}  // namespace

PreviewPane::PreviewPane(HWND parent, const PictureDecoder& decoder,
                         std::function<std::string()> currentPicture)
    : decoder_(decoder), currentPicture_(std::move(currentPicture)) {
    registerClass();
    hwnd_ = ::CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0, 0, parent,
                              nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ::SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PreviewPane::procedure));
}

PreviewPane::~PreviewPane() {
    if (::IsWindow(hwnd_)) ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
}

void PreviewPane::repaintNow() const {
    ::RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void PreviewPane::paint(HDC target) const {
    RECT client{};
    ::GetClientRect(hwnd_, &client);
    const PixelSize pane{client.right, client.bottom};
    buffer_.clear(pane.width, pane.height);
    const std::string path = currentPicture_();
    if (!path.empty() && pane.width > 0 && pane.height > 0) {
        decoder_.draw(
            path, [pane](PixelSize picture) { return drawnSize(picture, pane); }, buffer_.size(),
            buffer_.dc());
    }
    buffer_.copyTo(target, 0, 0, pane.width, pane.height);
}

LRESULT CALLBACK PreviewPane::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto* pane = reinterpret_cast<const PreviewPane*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (pane != nullptr) {
        switch (message) {
            case WM_ERASEBKGND:
                return 1;
            case WM_PAINT: {
                PAINTSTRUCT paint{};
                HDC dc = ::BeginPaint(hwnd, &paint);
                pane->paint(dc);
                ::EndPaint(hwnd, &paint);
                return 0;
            }
            case WM_PRINTCLIENT:
                pane->paint(reinterpret_cast<HDC>(wParam));
                return 0;
            default:
                break;
        }
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace sorvane::win32
