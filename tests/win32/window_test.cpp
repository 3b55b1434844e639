// Drives the real Sorvane.exe the way a user does, under Wine on a private
// X server (run_window_test.sh): keys through SendInput, and checks what is
// on the screen: the caption, the selected rows, the preview's pixels, the
// confirmation box and what its answer did to the file, the Recycle Bin.
#include <gtest/gtest.h>

#include <windows.h>

#include <shlobj.h>
#include <wincodec.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "tests/win32/PictureFiles.h"

namespace {

using namespace std::chrono_literals;

std::wstring exePath;  // Sorvane.exe, as the first argument gives it

// Waits for `condition`, checking again whenever the program had time to
// act, up to a generous limit; true when it came about.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = 20s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        ::Sleep(20);  // a poll interval, not a wait for the program
    }
    return true;
}

std::wstring documentsFolder() {
    wchar_t path[MAX_PATH] = {};
    ::SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

using sorvane::test::writeBmp;
using sorvane::test::writeText;

// A PNG of one colour, written with the system's own encoder: many pixels
// in a small file, whose decode takes a while.
bool writePng(const std::wstring& path, UINT width, UINT height, COLORREF colour) {
    IWICImagingFactory* factory = nullptr;
    IWICStream* stream = nullptr;
    IWICBitmapEncoder* encoder = nullptr;
    IWICBitmapFrameEncode* frame = nullptr;
    bool written = false;
    if (SUCCEEDED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IWICImagingFactory, reinterpret_cast<void**>(&factory))) &&
        SUCCEEDED(factory->CreateStream(&stream)) &&
        SUCCEEDED(stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE)) &&
        SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder)) &&
        SUCCEEDED(encoder->Initialize(stream, WICBitmapEncoderNoCache)) &&
        SUCCEEDED(encoder->CreateNewFrame(&frame, nullptr)) && SUCCEEDED(frame->Initialize(nullptr)) &&
        SUCCEEDED(frame->SetSize(width, height))) {
        WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
        const UINT stride = width * 3;
        constexpr UINT kBand = 64;
        std::vector<BYTE> band(static_cast<std::size_t>(stride) * kBand);
        for (std::size_t i = 0; i < band.size(); i += 3) {
            band[i] = GetBValue(colour);
            band[i + 1] = GetGValue(colour);
            band[i + 2] = GetRValue(colour);
        }
        written = SUCCEEDED(frame->SetPixelFormat(&format)) && format == GUID_WICPixelFormat24bppBGR;
        for (UINT y = 0; written && y < height; y += kBand) {
            const UINT lines = std::min(kBand, height - y);
            written = SUCCEEDED(frame->WritePixels(lines, stride, stride * lines, band.data()));
        }
        written = written && SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
    }
    for (IUnknown* object : std::initializer_list<IUnknown*>{frame, encoder, stream, factory})
        if (object != nullptr) object->Release();
    return written;
}

bool exists(const std::wstring& path) {
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring windowText(HWND hwnd) {
    wchar_t text[1024] = {};
    ::GetWindowTextW(hwnd, text, 1024);
    return text;
}

std::wstring screenshotCommand;  // takes a picture of the X screen
std::wstring screenshotFile;     // where it lands, a binary PPM of 8-bit samples

// The screen as X shows it, taken anew: Wine reads no other program's
// pixels back through GDI, so the X server's own picture is asked for.
class Screen {
public:
    Screen() {
        ::DeleteFileW(screenshotFile.c_str());
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        std::wstring command = screenshotCommand;
        if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                              &process))
            return;
        ::CloseHandle(process.hProcess);
        ::CloseHandle(process.hThread);
        // Wine does not wait for a Linux program's end, so the picture is
        // waited for: it gets its name only when it is whole.
        if (!waitFor([] { return ::GetFileAttributesW(screenshotFile.c_str()) != INVALID_FILE_ATTRIBUTES; }))
            return;
        std::ifstream in(std::filesystem::path(screenshotFile), std::ios::binary);
        std::string magic;
        int maxValue = 0;
        in >> magic >> width_ >> height_ >> maxValue;
        in.get();
        if (magic != "P6" || maxValue != 255 || width_ <= 0 || height_ <= 0) return;
        pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 3);
        in.read(reinterpret_cast<char*>(pixels_.data()), static_cast<std::streamsize>(pixels_.size()));
    }

    [[nodiscard]] COLORREF pixel(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return CLR_INVALID;
        const std::size_t at =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) *
            3;
        return RGB(pixels_[at], pixels_[at + 1], pixels_[at + 2]);
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<unsigned char> pixels_;
};

// The pixel at (x, y) of the client area of `hwnd` on the screen.
COLORREF clientPixel(HWND hwnd, int x, int y) {
    POINT point{x, y};
    ::ClientToScreen(hwnd, &point);
    return Screen().pixel(point.x, point.y);
}

void press(WORD key) {
    INPUT inputs[2] = {};
    inputs[0].type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = key;
    inputs[1] = inputs[0];
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, inputs, sizeof(INPUT));
}

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
// Distinct colours for a burst of selections, one picture each.
constexpr std::array<COLORREF, 8> kBurst{RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(0, 0, 255), RGB(255, 255, 0),
                                         RGB(255, 0, 255), RGB(0, 255, 255), RGB(128, 0, 0), RGB(0, 0, 128)};
// A picture whose decode takes seconds.
constexpr SIZE kBigPicture{12000, 9000};

class SorvaneWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        documents_ = documentsFolder();
        album_ = documents_ + L"\\Album";
        ::CreateDirectoryW(album_.c_str(), nullptr);
        ::CreateDirectoryW((album_ + L"\\Inner").c_str(), nullptr);
        ::CreateDirectoryW((documents_ + L"\\Other").c_str(), nullptr);
        writeBmp(album_ + L"\\a.bmp", 800, 600, kRed);
        writeBmp(album_ + L"\\b.bmp", 300, 600, kBlue);
        writeText(album_ + L"\\c.bmp", "a text file named as a picture\n");
        writeBmp(album_ + L"\\d.txt", 100, 50, kGreen);
        writeBmp(album_ + L"\\e.bmp", 40, 40, kGreen);
        writeBmp(album_ + L"\\f.bmp", 40, 40, kBlue);
        // The pictures of the decoding tests, one folder down; the large
        // ones are written once for all the suites.
        const std::wstring inner = album_ + L"\\Inner\\";
        writeBmp(inner + L"changing.bmp", 200, 150, kRed);
        for (std::size_t i = 0; i < kBurst.size(); ++i) {
            const std::wstring name = inner + L"q" + std::to_wstring(i) + L".bmp";
            if (!exists(name)) writeBmp(name, 1200, 900, kBurst[i]);
        }
        if (!exists(inner + L"z_big.png")) {
            ASSERT_TRUE(writePng(inner + L"z_big.png.part", kBigPicture.cx, kBigPicture.cy, kGreen));
            ASSERT_NE(::MoveFileW((inner + L"z_big.png.part").c_str(), (inner + L"z_big.png").c_str()), 0);
        }

        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        std::wstring command = L"\"" + exePath + L"\"";
        ASSERT_TRUE(::CreateProcessW(exePath.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                     nullptr, &startup, &process_));
        ASSERT_TRUE(waitFor([] {
            main_ = ::FindWindowW(L"TForm1", nullptr);
            return main_ != nullptr && ::IsWindowVisible(main_) && windowText(main_) != L"Form1";
        }));
        folders_ = ::GetDlgItem(main_, 1001);
        files_ = ::GetDlgItem(main_, 1002);
        preview_ = ::FindWindowExW(main_, nullptr, L"SorvanePreviewPane", nullptr);
    }

    static void TearDownTestSuite() {
        if (main_ != nullptr) ::PostMessageW(main_, WM_CLOSE, 0, 0);  // also while the viewer is open
        if (process_.hProcess != nullptr) {
            if (::WaitForSingleObject(process_.hProcess, 20000) != WAIT_OBJECT_0)
                ::TerminateProcess(process_.hProcess, 1);
            ::CloseHandle(process_.hProcess);
            ::CloseHandle(process_.hThread);
        }
    }

    void SetUp() override {
        ASSERT_NE(main_, nullptr);
        ::SetForegroundWindow(main_);
        ASSERT_TRUE(waitFor([] { return ::GetForegroundWindow() == main_; }));
    }

    static int selected(HWND list) { return static_cast<int>(::SendMessageW(list, LB_GETCURSEL, 0, 0)); }
    static int rows(HWND list) { return static_cast<int>(::SendMessageW(list, LB_GETCOUNT, 0, 0)); }

    // Focus to the file list and its row `row`, as the keys do it.
    static void selectFileRow(int row) {
        press(VK_RIGHT);
        press(VK_HOME);
        for (int i = 0; i < row; ++i) press(VK_DOWN);
        ASSERT_TRUE(waitFor([row] { return selected(files_) == row; }));
    }

    // The preview's pixel at (x, y) of the pane.
    static COLORREF previewPixel(int x, int y) { return clientPixel(preview_, x, y); }

    static SIZE previewSize() {
        RECT client{};
        ::GetClientRect(preview_, &client);
        return {client.right, client.bottom};
    }

    static HWND confirmation() {
        HWND box = nullptr;
        waitFor([&box] {
            box = ::FindWindowW(L"#32770", nullptr);
            return box != nullptr && ::IsWindowVisible(box);
        });
        return box;
    }

    static inline std::wstring documents_;
    static inline std::wstring album_;
    static inline PROCESS_INFORMATION process_{};
    static inline HWND main_ = nullptr;
    static inline HWND folders_ = nullptr;
    static inline HWND files_ = nullptr;
    static inline HWND preview_ = nullptr;
};

TEST_F(SorvaneWindow, StartsOnTheFirstFolderOfDocumentsWithItsFirstFileSelected) {
    EXPECT_EQ(windowText(main_), album_ + L"\\");
    EXPECT_EQ(rows(folders_), 2);
    EXPECT_EQ(selected(folders_), 0);
    EXPECT_EQ(rows(files_), 6);
    EXPECT_EQ(selected(files_), 0);
    EXPECT_TRUE(::IsZoomed(main_));
}

constexpr COLORREF kAqua = RGB(0, 255, 255);

// Which list has the keyboard focus shows through its colour: aqua for the
// focused list, the window colour for the other.
TEST_F(SorvaneWindow, TheFocusedListIsAquaAndTabSwapsTheLists) {
    auto emptyAreaOf = [](HWND list) {
        RECT client{};
        ::GetClientRect(list, &client);
        return clientPixel(list, client.right / 2, client.bottom - 4);
    };
    press(VK_LEFT);
    EXPECT_TRUE(waitFor([&] { return emptyAreaOf(folders_) == kAqua && emptyAreaOf(files_) == kWhite; }, 5s));
    press(VK_TAB);
    EXPECT_TRUE(waitFor([&] { return emptyAreaOf(files_) == kAqua && emptyAreaOf(folders_) == kWhite; }, 5s));
    press(VK_TAB);
    EXPECT_TRUE(waitFor([&] { return emptyAreaOf(folders_) == kAqua && emptyAreaOf(files_) == kWhite; }, 5s));
}

// Keys pressed in the folder list from the start (Album selected), what
// the caption and the folder list show then, and the keys that lead back.
struct FolderKeysCase {
    const char* name;
    std::vector<WORD> first;  // pressed first, and waited for (End shows Other)
    std::vector<WORD> keys;
    const wchar_t* caption;  // below Documents
    int folderRows;
    std::vector<WORD> back;
};

void PrintTo(const FolderKeysCase& c, std::ostream* out) { *out << c.name; }

class SorvaneFolderKeys : public SorvaneWindow, public ::testing::WithParamInterface<FolderKeysCase> {};

TEST_P(SorvaneFolderKeys, MoveThroughTheFolders) {
    const FolderKeysCase& c = GetParam();
    press(VK_LEFT);
    ASSERT_EQ(windowText(main_), album_ + L"\\");
    for (const WORD key : c.first) press(key);
    if (!c.first.empty()) {
        ASSERT_TRUE(waitFor([] { return windowText(main_) == documents_ + L"\\Other\\"; }, 5s));
    }
    for (const WORD key : c.keys) press(key);
    const std::wstring expected = documents_ + L"\\" + c.caption;
    EXPECT_TRUE(waitFor([&expected] { return windowText(main_) == expected; }, 5s)) << windowText(main_);
    EXPECT_EQ(rows(folders_), c.folderRows);
    for (const WORD key : c.back) press(key);
    EXPECT_TRUE(waitFor([] { return windowText(main_) == album_ + L"\\"; }, 5s)) << windowText(main_);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SorvaneFolderKeys,
    ::testing::Values(
        FolderKeysCase{"enter_opens_the_folder_with_its_first_subfolder",
                       {},
                       {VK_RETURN},
                       L"Album\\Inner\\",
                       1,
                       {VK_BACK}},
        FolderKeysCase{"down_selects_the_next_folder", {}, {VK_DOWN}, L"Other\\", 2, {VK_UP}},
        FolderKeysCase{
            "enter_on_a_folder_without_subfolders_stays", {VK_DOWN}, {VK_RETURN}, L"Other\\", 2, {VK_HOME}},
        // Rows store full paths: the drive letter matches the first row,
        // a shown name's first letter matches none.
        FolderKeysCase{"typing_the_drive_letter_selects_the_first_row", {VK_END}, {'C'}, L"Album\\", 2, {}},
        FolderKeysCase{
            "typing_a_shown_names_letter_selects_nothing_new", {VK_END}, {'A'}, L"Other\\", 2, {VK_HOME}}),
    [](const ::testing::TestParamInfo<FolderKeysCase>& param) { return std::string(param.param.name); });

// The text of the first child of `parent` whose text begins with `start`.
std::wstring childTextBeginning(HWND parent, const std::wstring& start) {
    struct Search {
        const std::wstring& start;
        std::wstring found;
    } search{start, {}};
    ::EnumChildWindows(
        parent,
        [](HWND child, LPARAM data) {
            auto& s = *reinterpret_cast<Search*>(data);
            const std::wstring text = windowText(child);
            if (text.rfind(s.start, 0) != 0) return TRUE;
            s.found = text;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

TEST_F(SorvaneWindow, VersionOpensTheAboutWindowWithItsLiveReportUntilAKey) {
    constexpr WPARAM kMenuVersion = 120;  // ヘルプ > バージョン, as a click on it sends it
    ::PostMessageW(main_, WM_COMMAND, kMenuVersion, 0);
    HWND info = nullptr;
    ASSERT_TRUE(waitFor([&info] {
        info = ::FindWindowW(L"TInfoForm", nullptr);
        return info != nullptr && ::IsWindowVisible(info) && ::GetForegroundWindow() == info;
    }));
    const std::wstring caption = windowText(info);
    EXPECT_EQ(caption.rfind(L"Sorvane Ver.", 0), 0U) << caption;
    EXPECT_NE(caption.find(L" - InfoForm"), std::wstring::npos) << caption;
    EXPECT_FALSE(::IsWindowEnabled(main_)) << "the main window takes no input while it is open";
    // The process line counts the program's running time: it changes.
    const std::wstring before = childTextBeginning(info, L"Kernel:");
    ASSERT_FALSE(before.empty());
    EXPECT_TRUE(waitFor([&] { return childTextBeginning(info, L"Kernel:") != before; }, 5s)) << before;
    EXPECT_FALSE(childTextBeginning(info, L"Free Physical Memory:").empty());
    press(VK_ESCAPE);
    EXPECT_TRUE(waitFor([] { return ::FindWindowW(L"TInfoForm", nullptr) == nullptr; }));
    EXPECT_TRUE(waitFor([] { return ::IsWindowEnabled(main_) != FALSE; }));
}

// Mouse input at a point of the screen, as absolute coordinates.
void mouse(DWORD flags, POINT at) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = static_cast<LONG>((at.x * 65535 + ::GetSystemMetrics(SM_CXSCREEN) / 2) /
                                    (::GetSystemMetrics(SM_CXSCREEN) - 1));
    input.mi.dy = static_cast<LONG>((at.y * 65535 + ::GetSystemMetrics(SM_CYSCREEN) / 2) /
                                    (::GetSystemMetrics(SM_CYSCREEN) - 1));
    input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    ::SendInput(1, &input, sizeof input);
}

int widthOf(HWND window) {
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return rect.right - rect.left;
}

// Dragging the splitter right of the folder list: released where the list
// would be 30 pixels wide or less it collapses; dragged open again it
// takes the width where the bar was let go.
TEST_F(SorvaneWindow, TheFolderListsSplitterCollapsesANarrowListAndOpensItAgain) {
    HWND splitter = ::FindWindowExW(main_, nullptr, L"SorvaneSplitter", nullptr);
    ASSERT_NE(splitter, nullptr);
    RECT client{};
    ::GetWindowRect(folders_, &client);
    const int listLeft = client.left;
    auto drag = [splitter](int toX) {
        RECT bar{};
        ::GetWindowRect(splitter, &bar);
        const POINT grab{bar.left + 2, (bar.top + bar.bottom) / 2};
        mouse(0, grab);
        mouse(MOUSEEVENTF_LEFTDOWN, grab);
        mouse(0, POINT{toX + 2, grab.y});
        mouse(MOUSEEVENTF_LEFTUP, POINT{toX + 2, grab.y});
    };
    drag(listLeft + 25);
    EXPECT_TRUE(waitFor([] { return widthOf(folders_) == 0; }, 5s)) << widthOf(folders_);
    // The pointer lands within a pixel of where it is sent: absolute
    // input is scaled to 0..65535 and back.
    auto aboutAt = [](int width, int expected) { return width >= expected - 1 && width <= expected + 1; };
    drag(listLeft + 200);
    EXPECT_TRUE(waitFor([&] { return aboutAt(widthOf(folders_), 200); }, 5s)) << widthOf(folders_);
    drag(listLeft + 153);
    EXPECT_TRUE(waitFor([&] { return aboutAt(widthOf(folders_), 153); }, 5s)) << widthOf(folders_);
}

// A row of the file list and what the preview shows for it: the colour
// at the pane's top-left and at a point just beyond the fitted picture.
struct PreviewCase {
    const char* name;
    int row;
    COLORREF inside;
    std::function<POINT(SIZE)> beyond;
};

void PrintTo(const PreviewCase& c, std::ostream* out) { *out << c.name; }

class SorvanePreview : public SorvaneWindow, public ::testing::WithParamInterface<PreviewCase> {};

TEST_P(SorvanePreview, ShowsThePictureFittedFromTheTopLeftAndWhiteBeyond) {
    const PreviewCase& c = GetParam();
    selectFileRow(c.row);
    const SIZE pane = previewSize();
    const POINT beyond = c.beyond(pane);
    ASSERT_TRUE(beyond.x < pane.cx && beyond.y < pane.cy) << "the pane is too small for this case";
    EXPECT_TRUE(waitFor([&c] { return previewPixel(2, 2) == c.inside; }, 5s))
        << std::hex << previewPixel(2, 2);
    EXPECT_EQ(previewPixel(beyond.x, beyond.y), kWhite);
}

INSTANTIATE_TEST_SUITE_P(Rows, SorvanePreview,
                         ::testing::Values(
                             // 800 x 600 in a wider pane: limited by the width or the height,
                             // whichever ratio is smaller; the right or bottom stays white.
                             PreviewCase{"wide_picture_scaled", 0, kRed,
                                         [](SIZE pane) {
                                             const double ratio = std::min(pane.cx / 800.0, pane.cy / 600.0);
                                             return ratio * 800 + 3 < pane.cx
                                                        ? POINT{static_cast<LONG>(ratio * 800 + 3), 2}
                                                        : POINT{2, static_cast<LONG>(ratio * 600 + 3)};
                                         }},
                             PreviewCase{"tall_picture_scaled_to_the_height", 1, kBlue,
                                         [](SIZE pane) {
                                             return POINT{static_cast<LONG>(300.0 * pane.cy / 600 + 3), 2};
                                         }},
                             PreviewCase{"text_named_as_a_picture_is_white", 2, kWhite,
                                         [](SIZE) {
                                             return POINT{50, 50};
                                         }},
                             PreviewCase{"picture_named_as_text_is_shown_at_its_size", 3, kGreen,
                                         [](SIZE) {
                                             return POINT{103, 2};
                                         }}),
                         [](const ::testing::TestParamInfo<PreviewCase>& param) {
                             return std::string(param.param.name);
                         });

// The answer to the confirmation, and where the file is afterwards.
struct TrashCase {
    const char* name;
    const wchar_t* file;
    int row;
    int button;       // IDYES or IDNO
    bool fromViewer;  // Delete pressed while the viewer is the active window
};

void PrintTo(const TrashCase& c, std::ostream* out) { *out << c.name; }

class SorvaneTrash : public SorvaneWindow, public ::testing::WithParamInterface<TrashCase> {};

TEST_P(SorvaneTrash, DeleteAsksAndTheAnswerDecides) {
    const TrashCase& c = GetParam();
    const std::wstring path = album_ + L"\\" + c.file;
    const std::wstring trashed = documents_ + L"\\.local\\share\\Trash\\files\\" + c.file;
    ASSERT_TRUE(exists(path));
    selectFileRow(c.row);
    const int before = rows(files_);
    HWND owner = main_;
    if (c.fromViewer) {
        press(VK_SPACE);
        ASSERT_TRUE(waitFor([&owner] {
            owner = ::FindWindowW(L"TForm2", nullptr);
            return owner != nullptr && ::GetForegroundWindow() == owner;
        }));
    }
    press(VK_DELETE);
    HWND box = confirmation();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(::GetWindow(box, GW_OWNER), owner) << "the box belongs to the window the key was pressed in";
    // In front, where the user answers it. (It is asked for topmost too;
    // Wine 8 leaves MB_TOPMOST's WS_EX_TOPMOST off the box.)
    EXPECT_TRUE(waitFor([box] { return ::GetForegroundWindow() == box; }, 5s));
    bool named = false;
    ::EnumChildWindows(
        box,
        [](HWND child, LPARAM found) {
            if (windowText(child).find(L"をゴミ箱に移しますか？") != std::wstring::npos)
                *reinterpret_cast<bool*>(found) = true;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&named));
    EXPECT_TRUE(named) << "the box asks about moving the file to the Recycle Bin";
    EXPECT_FALSE(::IsWindowEnabled(main_)) << "the main window takes no input while the box is open";
    ::SendMessageW(::GetDlgItem(box, c.button), BM_CLICK, 0, 0);
    ASSERT_TRUE(waitFor([box] { return !::IsWindow(box); }));

    if (c.button == IDYES) {
        EXPECT_TRUE(waitFor([&] { return rows(files_) == before - 1; }));
        EXPECT_FALSE(exists(path));
        EXPECT_TRUE(exists(trashed)) << "in Wine's Recycle Bin";
        EXPECT_EQ(selected(files_), std::min(c.row, before - 2)) << "the next row, or the new last one";
    } else {
        EXPECT_EQ(rows(files_), before);
        EXPECT_TRUE(exists(path));
        EXPECT_FALSE(exists(trashed));
        EXPECT_EQ(selected(files_), c.row);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SorvaneTrash,
    ::testing::Values(TrashCase{"no_keeps_the_file", L"e.bmp", 4, IDNO, false},
                      TrashCase{"yes_recycles_it_and_selects_the_next", L"e.bmp", 4, IDYES, false},
                      // f.bmp is the last row by then.
                      TrashCase{"yes_in_the_viewer_recycles_the_main_windows_file", L"f.bmp", 4, IDYES,
                                true}),
    [](const ::testing::TestParamInfo<TrashCase>& param) { return std::string(param.param.name); });

TEST_F(SorvaneWindow, SpaceShowsTheCurrentPictureInTheTopmostViewer) {
    selectFileRow(1);
    press(VK_SPACE);
    HWND viewer = nullptr;
    ASSERT_TRUE(waitFor([&viewer] {
        viewer = ::FindWindowW(L"TForm2", nullptr);
        return viewer != nullptr && ::IsWindowVisible(viewer);
    }));
    EXPECT_EQ(windowText(viewer), album_ + L"\\b.bmp");
    EXPECT_NE(::GetWindowLongW(viewer, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_TRUE(waitFor([viewer] { return clientPixel(viewer, 2, 2) == kBlue; }, 5s));
    ::PostMessageW(viewer, WM_CLOSE, 0, 0);
    EXPECT_TRUE(waitFor([viewer] { return !::IsWindowVisible(viewer); }));
}

// The folder one down from the start, Album\Inner, where the decoding
// tests' pictures are: its rows are changing.bmp, q0.bmp to q7.bmp and
// z_big.png.
class SorvaneDecoding : public SorvaneWindow {
protected:
    static constexpr int kChangingRow = 0;
    static constexpr int kFirstBurstRow = 1;
    static constexpr int kBigRow = 9;

    void SetUp() override {
        SorvaneWindow::SetUp();
        press(VK_LEFT);
        press(VK_HOME);
        press(VK_RETURN);
        ASSERT_TRUE(waitFor([] { return windowText(main_) == album_ + L"\\Inner\\"; }));
        ASSERT_TRUE(waitFor([] { return rows(files_) == kBigRow + 1; }));
    }
    void TearDown() override {
        press(VK_LEFT);
        press(VK_BACK);
        EXPECT_TRUE(waitFor([] { return windowText(main_) == album_ + L"\\"; }));
    }

    static std::wstring inner(const wchar_t* name) { return album_ + L"\\Inner\\" + name; }
};

TEST_F(SorvaneDecoding, ABurstOfSelectionsEndsOnTheLastPicture) {
    selectFileRow(kFirstBurstRow);
    ASSERT_TRUE(waitFor([] { return previewPixel(2, 2) == kBurst[0]; }));
    // Every step down at once, as a held key sends them.
    std::vector<INPUT> inputs;
    for (std::size_t i = 1; i < kBurst.size(); ++i) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = VK_DOWN;
        inputs.push_back(input);
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    const int last = kFirstBurstRow + static_cast<int>(kBurst.size()) - 1;
    ASSERT_TRUE(waitFor([last] { return selected(files_) == last; }));
    EXPECT_TRUE(waitFor([] { return previewPixel(2, 2) == kBurst.back(); }))
        << std::hex << previewPixel(2, 2);
    EXPECT_EQ(previewPixel(2, 2), kBurst.back()) << "no earlier picture came back over it";
}

TEST_F(SorvaneDecoding, TheWindowAnswersWhileABigPictureDecodes) {
    selectFileRow(kFirstBurstRow);
    ASSERT_TRUE(waitFor([] { return previewPixel(2, 2) == kBurst[0]; }));
    // A new state of the file, so that no decode of it made ahead before
    // is at hand.
    ASSERT_TRUE(sorvane::test::moveWriteTimeOn(inner(L"z_big.png")));
    press(VK_END);
    // From the key on until the picture shows, the window answers every
    // message within a bound that only a window stuck in a decode misses;
    // and it answers while the pane still shows the picture before: the
    // big one takes many times longer to decode than a look at the screen.
    const auto start = std::chrono::steady_clock::now();
    int answers = 0;
    int answersWhileDecoding = 0;
    bool shown = false;
    while (!shown && std::chrono::steady_clock::now() - start < 60s) {
        DWORD_PTR result = 0;
        ASSERT_NE(::SendMessageTimeoutW(main_, WM_NULL, 0, 0, SMTO_NORMAL, 3000, &result), 0)
            << "no answer within 3 s after " << answers << " answers";
        ++answers;
        if (selected(files_) != kBigRow) continue;
        const COLORREF pixel = previewPixel(2, 2);
        shown = pixel == kGreen;
        if (pixel == kBurst[0]) ++answersWhileDecoding;
    }
    EXPECT_TRUE(shown) << std::hex << previewPixel(2, 2);
    EXPECT_GT(answersWhileDecoding, 0) << "the window answered only once the picture was decoded";
}

// A change to the shown picture's file, and what the pane shows after it
// paints again.
struct ChangeCase {
    const char* name;
    std::function<void(const std::wstring& path)> change;
    COLORREF after;
};

void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }

class SorvaneChangedFile : public SorvaneDecoding, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(SorvaneChangedFile, ShowsItsNewStateWhenThePanePaintsAgain) {
    const std::wstring path = inner(L"changing.bmp");
    writeBmp(path, 200, 150, kRed);
    selectFileRow(kChangingRow);
    ::InvalidateRect(preview_, nullptr, FALSE);
    ASSERT_TRUE(waitFor([] { return previewPixel(2, 2) == kRed; })) << std::hex << previewPixel(2, 2);
    GetParam().change(path);
    ::InvalidateRect(preview_, nullptr, FALSE);
    EXPECT_TRUE(waitFor([] { return previewPixel(2, 2) == GetParam().after; }))
        << std::hex << previewPixel(2, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SorvaneChangedFile,
    ::testing::Values(
        ChangeCase{"rewritten_in_place",
                   [](const std::wstring& path) {
                       writeBmp(path, 200, 150, kBlue);
                       ASSERT_TRUE(sorvane::test::moveWriteTimeOn(path));
                   },
                   kBlue},
        ChangeCase{"replaced_by_another_file",
                   [](const std::wstring& path) {
                       const std::wstring other = path + L".new";
                       writeBmp(other, 200, 150, kGreen);
                       ASSERT_NE(::MoveFileExW(other.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING), 0);
                   },
                   kGreen},
        ChangeCase{"deleted", [](const std::wstring& path) { ::DeleteFileW(path.c_str()); }, kWhite}),
    [](const ::testing::TestParamInfo<ChangeCase>& param) { return std::string(param.param.name); });

// Closing the program while the big picture decodes: it ends, and ends
// well, once the decode it is in is over.
class SorvaneClosing : public SorvaneWindow {};

TEST_F(SorvaneClosing, EndsCleanlyWhileABigPictureDecodes) {
    press(VK_LEFT);
    press(VK_HOME);
    press(VK_RETURN);
    ASSERT_TRUE(waitFor([] { return rows(files_) == 10; }));
    press(VK_RIGHT);
    press(VK_END);
    ASSERT_TRUE(waitFor([] { return selected(files_) == 9; }));
    ::PostMessageW(main_, WM_CLOSE, 0, 0);
    ASSERT_EQ(::WaitForSingleObject(process_.hProcess, 60000), WAIT_OBJECT_0) << "the program did not end";
    DWORD code = 1;
    ASSERT_NE(::GetExitCodeProcess(process_.hProcess, &code), 0);
    EXPECT_EQ(code, 0U);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: window_test <Sorvane.exe> <screenshot command> <its PPM file>\n");
        return 2;
    }
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    exePath = argv[1];
    screenshotCommand = argv[2];
    screenshotFile = argv[3];
    return RUN_ALL_TESTS();
}
