// The preview pane on a real hidden window, with real files on disk: its
// pictures decode on a worker thread and come back through the window's
// messages, so what a paint shows before the messages are read is exactly
// what the pane had at hand.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/windows_rules/WideText.h"
#include "tests/win32/MessagePump.h"
#include "tests/win32/PictureFiles.h"
#include "tests/windows/WindowsTempTree.h"
#include "win32/KeptPictures.h"
#include "win32/PreviewPane.h"

namespace sorvane::win32 {
namespace {

using test::pumpUntil;
using test::WindowsTempTree;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A pane of 200 x 150 pixels in a hidden window; the test sets the path
// it shows and the paths it decodes ahead.
class PaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        parent_ = ::CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                                    ::GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(parent_, nullptr);
        makePane();
    }
    void TearDown() override {
        pane_.reset();
        ::DestroyWindow(parent_);
    }

    void makePane() {
        pane_ = std::make_unique<PreviewPane>(
            parent_, [this] { return shown_; }, [this] { return ahead_; });
        ::MoveWindow(pane_->handle(), 0, 0, 200, 150, FALSE);
    }

    // A picture of one colour in the temporary folder; its path.
    std::string picture(const std::string& name, COLORREF colour, int width = 80, int height = 60) {
        const std::string path = tree_.path(name);
        test::writeBmp(WindowsTempTree::wide(path), width, height, colour);
        return path;
    }

    // The pane's pixel at (x, y) as a paint now composes it, messages
    // unread.
    COLORREF painted(int x = 2, int y = 2) const {
        HDC screen = ::GetDC(nullptr);
        HDC dc = ::CreateCompatibleDC(screen);
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 400, 300);
        ::ReleaseDC(nullptr, screen);
        HGDIOBJ old = ::SelectObject(dc, bitmap);
        ::SendMessageW(pane_->handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        const COLORREF colour = ::GetPixel(dc, x, y);
        ::SelectObject(dc, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc);
        return colour;
    }

    // Shows `path` and waits until the pane paints `colour` and has no
    // decode left.
    void showSettled(const std::string& path, COLORREF colour) {
        shown_ = path;
        ASSERT_TRUE(pumpUntil([&] { return painted() == colour && !pane_->decoding(); }))
            << std::hex << painted();
    }

    WindowsTempTree tree_;
    HWND parent_ = nullptr;
    std::string shown_;
    std::vector<std::string> ahead_;
    std::unique_ptr<PreviewPane> pane_;
};

TEST_F(PaneTest, ShowsWhiteUntilTheFirstPictureIsDecodedAndKeepsItForTheNext) {
    const std::string red = picture("red.bmp", kRed);
    const std::string blue = picture("blue.bmp", kBlue);
    shown_ = red;
    EXPECT_EQ(painted(), kWhite) << "nothing decoded yet: the paint does not wait for the decode";
    ASSERT_TRUE(pumpUntil([&] { return painted() == kRed; }));
    EXPECT_EQ(painted(100, 2), kWhite) << "beyond the picture, drawn at its own size";

    shown_ = blue;
    EXPECT_EQ(painted(), kRed) << "the previous picture stays until the next is decoded";
    ASSERT_TRUE(pumpUntil([&] { return painted() == kBlue && !pane_->decoding(); }));

    shown_ = red;
    EXPECT_EQ(painted(), kRed) << "a kept decode of the unchanged file is shown at once";
}

TEST_F(PaneTest, WhereThePaneGrewWhileTheNextPictureDecodesItIsWhite) {
    const std::string red = picture("red.bmp", kRed, 400, 300);
    const std::string blue = picture("blue.bmp", kBlue, 400, 300);
    showSettled(red, kRed);
    EXPECT_EQ(painted(190, 140), kRed) << "fitted to the whole pane";
    shown_ = blue;
    ::MoveWindow(pane_->handle(), 0, 0, 300, 200, FALSE);
    EXPECT_EQ(painted(190, 140), kRed) << "the previous picture stays";
    EXPECT_EQ(painted(250, 2), kWhite) << "right of what was composed";
    EXPECT_EQ(painted(2, 180), kWhite) << "below what was composed";
    EXPECT_TRUE(pumpUntil([&] { return painted(250, 2) == kBlue && !pane_->decoding(); }))
        << "fitted to the grown pane once decoded";
}

TEST_F(PaneTest, ThePictureAheadIsDecodedOnceTheShownOneIs) {
    const std::string red = picture("red.bmp", kRed);
    const std::string green = picture("green.bmp", kGreen);
    ahead_ = {green};
    showSettled(red, kRed);
    ahead_.clear();
    shown_ = green;
    EXPECT_EQ(painted(), kGreen) << "decoded ahead, shown without waiting";
}

// A file ahead that cannot be opened is asked for once, not again at every
// paint of the picture shown; shown itself, it is opened again.
TEST_F(PaneTest, AFileAheadThatCannotBeOpenedIsAskedForOnce) {
    const std::string red = picture("red.bmp", kRed);
    const std::string gone = tree_.path("gone.bmp");
    ahead_ = {gone};
    showSettled(red, kRed);
    EXPECT_EQ(painted(), kRed);
    EXPECT_FALSE(pane_->decoding()) << "the paint asked for the unopenable file again";
    picture("gone.bmp", kGreen);
    ahead_.clear();
    showSettled(gone, kGreen);
}

TEST_F(PaneTest, ABurstOfSelectionsEndsOnTheLastOne) {
    const std::vector<COLORREF> colours{
        kRed,           kGreen,        kBlue, RGB(255, 255, 0), RGB(255, 0, 255), RGB(0, 255, 255),
        RGB(128, 0, 0), RGB(0, 128, 0)};
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < colours.size(); ++i)
        paths.push_back(picture("p" + std::to_string(i) + ".bmp", colours[i], 1600, 1200));
    // Each selection paints, and the messages that came meanwhile are read.
    for (const std::string& path : paths) {
        shown_ = path;
        painted();
        pumpUntil([] { return true; });
    }
    EXPECT_TRUE(pumpUntil([&] { return painted() == colours.back() && !pane_->decoding(); }))
        << std::hex << painted();
    EXPECT_EQ(painted(), colours.back()) << "no earlier decode came back over it";
}

// What happens to a shown picture's file, and what the pane shows for it
// afterwards.
struct FileChange {
    const char* name;
    std::function<void(const std::wstring& path, const WindowsTempTree& tree)> change;
    COLORREF after;
};

void PrintTo(const FileChange& c, std::ostream* out) { *out << c.name; }

class ChangedFile : public PaneTest, public ::testing::WithParamInterface<FileChange> {};

// The file changes while its picture is shown: the next paint never shows
// the old pixels, and the new state is shown once decoded.
TEST_P(ChangedFile, IsShownInItsNewStateAndNeverWithItsOldPixels) {
    const std::string path = picture("shown.bmp", kRed);
    showSettled(path, kRed);
    GetParam().change(WindowsTempTree::wide(path), tree_);
    EXPECT_EQ(painted(), kWhite) << "the old picture is not shown for the new state";
    EXPECT_TRUE(pumpUntil([&] { return painted() == GetParam().after && !pane_->decoding(); }))
        << std::hex << painted();
}

// The file changes while another picture is shown: going back to it does
// not show the decode kept from before.
TEST_P(ChangedFile, IsReadAgainWhenShownAfterAnother) {
    const std::string path = picture("shown.bmp", kRed);
    const std::string other = picture("other.bmp", kGreen);
    showSettled(path, kRed);
    showSettled(other, kGreen);
    GetParam().change(WindowsTempTree::wide(path), tree_);
    shown_ = path;
    EXPECT_NE(painted(), kRed) << "the kept decode belongs to the file's old state";
    EXPECT_TRUE(pumpUntil([&] { return painted() == GetParam().after && !pane_->decoding(); }))
        << std::hex << painted();
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangedFile,
    ::testing::Values(
        FileChange{"rewritten_in_place_at_the_same_size",
                   [](const std::wstring& path, const WindowsTempTree&) {
                       test::writeBmp(path, 80, 60, kBlue);
                       ASSERT_TRUE(test::moveWriteTimeOn(path));
                   },
                   kBlue},
        FileChange{"replaced_by_another_file",
                   [](const std::wstring& path, const WindowsTempTree& tree) {
                       const std::wstring other = WindowsTempTree::wide(tree.path("new.bmp"));
                       test::writeBmp(other, 80, 60, kBlue);
                       ASSERT_NE(::MoveFileExW(other.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING), 0);
                   },
                   kBlue},
        FileChange{"deleted",
                   [](const std::wstring& path, const WindowsTempTree&) { ::DeleteFileW(path.c_str()); },
                   kWhite},
        FileChange{"no_picture_any_more",
                   [](const std::wstring& path, const WindowsTempTree&) {
                       test::writeText(path, "now a text file\n");
                   },
                   kWhite}),
    [](const ::testing::TestParamInfo<FileChange>& param) { return std::string(param.param.name); });

// The pane goes while its worker is busy: it ends after the decode it is
// in, or at its next read of the file, and nothing comes back to the gone
// window.
struct ClosingCase {
    const char* name;
    int pictures;  // asked for one after the other before the pane goes
    int width;
    int height;
};

void PrintTo(const ClosingCase& c, std::ostream* out) { *out << c.name; }

class ClosingPane : public PaneTest, public ::testing::WithParamInterface<ClosingCase> {};

TEST_P(ClosingPane, EndsCleanlyWithADecodeRunning) {
    const ClosingCase& c = GetParam();
    std::vector<std::string> paths;
    for (int i = 0; i < c.pictures; ++i)
        paths.push_back(picture("big" + std::to_string(i) + ".bmp", kBlue, c.width, c.height));
    for (const std::string& path : paths) {
        shown_ = path;
        painted();
    }
    EXPECT_TRUE(pane_->decoding());
    pane_.reset();
    // The messages posted for the gone pane find no window.
    EXPECT_TRUE(pumpUntil([] { return true; }));
    // A new pane over the same files works as the first.
    makePane();
    showSettled(paths.back(), kBlue);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClosingPane,
                         ::testing::Values(ClosingCase{"reading_a_large_file", 1, 6000, 4000},
                                           ClosingCase{"with_more_asked_for", 4, 3000, 2000}),
                         [](const ::testing::TestParamInfo<ClosingCase>& param) {
                             return std::string(param.param.name);
                         });

// Kept pictures by path, size and file state, within a bound in bytes.
platform::FileIdentity state(std::int64_t modified) {
    platform::FileIdentity identity;
    identity.device = 7;
    identity.inode = 42;
    identity.size = 1000;
    identity.modifiedNs = modified;
    return identity;
}

std::shared_ptr<const DecodedPicture> pixels(std::size_t bytes) {
    auto picture = std::make_shared<DecodedPicture>();
    picture->pixels.resize(bytes);
    return picture;
}

TEST(KeptPicturesTest, FindsAPictureOnlyForItsSizeAndFileState) {
    KeptPictures kept(1 << 20);
    const PictureKey key{"C:\\a.jpg", {200, 150}};
    const auto picture = pixels(4000);
    kept.insert(key, state(1), picture);
    EXPECT_EQ(kept.find(key, state(1)), picture);
    EXPECT_EQ(kept.find(key, state(2)), nullptr) << "another state of the file";
    EXPECT_EQ(kept.find({"C:\\a.jpg", {201, 150}}, state(1)), nullptr) << "another pane size";
    EXPECT_EQ(kept.find({"C:\\a.jpg", {200, 150}, true}, state(1)), nullptr) << "at its own size";
    EXPECT_EQ(kept.find({"C:\\A.jpg", {200, 150}}, state(1)), nullptr) << "paths are bytes";
    EXPECT_TRUE(kept.holds(key));

    kept.insert(key, state(2), pixels(1000));
    EXPECT_EQ(kept.find(key, state(1)), nullptr) << "replaced by the newer decode";
    EXPECT_NE(kept.find(key, state(2)), nullptr);
    EXPECT_LT(kept.bytes(), 4000U) << "the replaced picture no longer counts";
}

TEST(KeptPicturesTest, DropsTheLeastRecentlyUsedBeyondItsBound) {
    KeptPictures kept(3 * 1000 + 3 * 256);
    const PictureKey a{"a", {10, 10}};
    const PictureKey b{"b", {10, 10}};
    const PictureKey c{"c", {10, 10}};
    const PictureKey d{"d", {10, 10}};
    kept.insert(a, state(1), pixels(1000));
    kept.insert(b, state(1), pixels(1000));
    kept.insert(c, state(1), pixels(1000));
    ASSERT_NE(kept.find(a, state(1)), nullptr) << "used again: b is now the oldest";
    kept.insert(d, state(1), pixels(1000));
    EXPECT_FALSE(kept.holds(b));
    EXPECT_TRUE(kept.holds(a));
    EXPECT_TRUE(kept.holds(c));
    EXPECT_TRUE(kept.holds(d));
    EXPECT_LE(kept.bytes(), 3U * 1256U);

    kept.insert({"huge", {10, 10}}, state(1), pixels(10000));
    EXPECT_FALSE(kept.holds({"huge", {10, 10}})) << "larger than the whole bound";
    EXPECT_TRUE(kept.holds(d)) << "and it pushed nothing out";
}

}  // namespace
}  // namespace sorvane::win32
