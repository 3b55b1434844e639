// The viewer window, real and on screen, with real files on disk: it shows
// a picture at its own size once decoded on its worker thread, its scroll
// range following the picture, and keeps what it showed meanwhile.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "platform/ReadOnlyFile.h"
#include "tests/win32/MessagePump.h"
#include "tests/win32/PictureFiles.h"
#include "tests/windows/WindowsTempTree.h"
#include "win32/Viewer.h"

namespace sorvane::win32 {
namespace {

using test::pumpUntil;
using test::WindowsTempTree;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Each test gets its own folder, parent window and viewer. ShowPicture starts the work, painted()
// looks at the result without reading messages, and pumpUntil lets the decoded picture arrive, so
// a test decides when the switch may happen.
class ViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        main_ = ::CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(main_, nullptr);
        viewer_ = std::make_unique<TForm2>(
            [](const std::string& path) { return platform::regularFileExists(path); }, main_);
    }
    // The viewer goes first, while the window it was constructed with still exists. Left to the
    // member's own destructor, it would go only after DestroyWindow.
    void TearDown() override {
        viewer_.reset();
        ::DestroyWindow(main_);
    }

    std::string picture(const std::string& name, COLORREF colour, int width, int height) {
        const std::string path = tree_.path(name);
        test::writeBmp(WindowsTempTree::wide(path), width, height, colour);
        return path;
    }

    // The viewer's pixel at (x, y) of its client area as a paint now
    // composes it, messages unread.
    COLORREF painted(int x = 2, int y = 2) const {
        HDC screen = ::GetDC(nullptr);
        HDC dc = ::CreateCompatibleDC(screen);
        // Made from the screen's DC, because a bitmap compatible with a fresh memory DC would be
        // monochrome. Points must stay below 400 in both directions, since GetPixel returns
        // CLR_INVALID outside the bitmap.
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 400, 400);
        ::ReleaseDC(nullptr, screen);
        // The old bitmap is put back before the clean-up, as a bitmap still selected into a DC
        // cannot be deleted.
        HGDIOBJ old = ::SelectObject(dc, bitmap);
        ::SendMessageW(viewer_->handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        const COLORREF colour = ::GetPixel(dc, x, y);
        ::SelectObject(dc, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc);
        return colour;
    }

    // The last position of the horizontal scroll range: the picture's
    // width less one.
    int scrollWidth() const {
        SCROLLINFO info{sizeof info, SIF_RANGE, 0, 0, 0, 0, 0};
        ::GetScrollInfo(viewer_->handle(), SB_HORZ, &info);
        // nMax is inclusive: a picture 900 pixels wide has the range 0 to 899, which gives 900
        // here.
        return info.nMax + 1;
    }

    void showSettled(const std::string& path, COLORREF colour) {
        viewer_->ShowPicture(path);
        // Both conditions are needed, since the colour alone could match while a decode is still
        // running. A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(pumpUntil([&] { return painted() == colour && !viewer_->decoding(); }))
            << std::hex << painted();
    }

    // Declared first and so destroyed last: the folder outlives the viewer that reads from it.
    WindowsTempTree tree_;
    HWND main_ = nullptr;
    std::unique_ptr<TForm2> viewer_;
};

TEST_F(ViewerTest, KeepsThePreviousPictureAndItsRangeUntilTheNextIsDecoded) {
    const std::string red = picture("red.bmp", kRed, 900, 700);
    const std::string blue = picture("blue.bmp", kBlue, 500, 450);
    viewer_->ShowPicture(red);
    EXPECT_TRUE(::IsWindowVisible(viewer_->handle()));
    ASSERT_TRUE(pumpUntil([&] { return painted() == kRed && !viewer_->decoding(); }));
    EXPECT_EQ(scrollWidth(), 900) << "the scroll range follows the decoded picture";

    viewer_->ShowPicture(blue);
    // No message is read between ShowPicture and this paint, so a finished decode of blue could
    // not have been delivered yet.
    EXPECT_EQ(painted(), kRed) << "the previous picture stays until the next is decoded";
    ASSERT_TRUE(pumpUntil([&] { return painted() == kBlue && !viewer_->decoding(); }));
    EXPECT_EQ(scrollWidth(), 500);

    viewer_->ShowPicture(red);
    // Again nothing is pumped first, so red can only come from a decode the viewer kept.
    EXPECT_EQ(painted(), kRed) << "kept, and shown at once";
    EXPECT_EQ(scrollWidth(), 900) << "with its range at once";
}

// A change to the shown picture's file, and what the viewer then shows.
struct ViewerChange {
    const char* name;
    // Returns void because a fatal ASSERT inside the lambda needs a void function.
    std::function<void(const std::wstring& path)> change;
    COLORREF after;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// object's bytes.
void PrintTo(const ViewerChange& c, std::ostream* out) { *out << c.name; }

class ViewerChangedFile : public ViewerTest, public ::testing::WithParamInterface<ViewerChange> {};

TEST_P(ViewerChangedFile, NeverShowsTheOldPixelsOfItsFile) {
    const std::string path = picture("shown.bmp", kRed, 300, 200);
    showSettled(path, kRed);
    GetParam().change(WindowsTempTree::wide(path));
    EXPECT_EQ(painted(), kWhite);
    // For the deleted file the expected colour is already white, so this waits only for the decode
    // to end.
    EXPECT_TRUE(pumpUntil([&] { return painted() == GetParam().after && !viewer_->decoding(); }))
        << std::hex << painted();
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ViewerChangedFile,
    ::testing::Values(ViewerChange{"rewritten_in_place",
                                   [](const std::wstring& path) {
                                       test::writeBmp(path, 300, 200, kBlue);
                                       // The new picture has the same dimensions as the old one,
                                       // so the write time is what marks the file as changed.
                                       ASSERT_TRUE(test::moveWriteTimeOn(path));
                                   },
                                   kBlue},
                      ViewerChange{"deleted", [](const std::wstring& path) { ::DeleteFileW(path.c_str()); },
                                   kWhite}),
    [](const ::testing::TestParamInfo<ViewerChange>& param) { return std::string(param.param.name); });

TEST_F(ViewerTest, EndsCleanlyWithADecodeRunning) {
    viewer_->ShowPicture(picture("big.bmp", kBlue, 6000, 4000));
    EXPECT_TRUE(viewer_->decoding());
    // Destroys the viewer in mid-decode. The pump below then reads whatever was left in the queue,
    // and TearDown's second reset finds an empty pointer and does nothing.
    viewer_.reset();
    EXPECT_TRUE(pumpUntil([] { return true; }));
}

}  // namespace
}  // namespace sorvane::win32
