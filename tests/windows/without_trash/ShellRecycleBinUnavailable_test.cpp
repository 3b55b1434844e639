#include <atomic>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include <windows.h>

#include "platform/RecycleBin.h"
#include "tests/windows/UnderWine.h"
#include "tests/windows/WindowsTempTree.h"

// When the Recycle Bin cannot take an item, the shell would delete it for
// good without a word (FOF_ALLOWUNDO alone). The item must stay instead,
// and the reason be given. This program runs in a Wine prefix of its own
// (see tests/CMakeLists.txt), whose home has a file in the place of the
// freedesktop trash folder, so that Wine's Recycle Bin cannot be used.
namespace sorvane::platform {
namespace {

using test::WindowsTempTree;

// The Linux home that Wine uses (for its freedesktop trash among others),
// as a Windows path: Wine gives it to its programs as "\\??\\Z:\\...".
std::wstring wineHome() {
    wchar_t value[MAX_PATH * 2] = {};
    const DWORD length = ::GetEnvironmentVariableW(L"WINEHOMEDIR", value, MAX_PATH * 2);
    std::wstring home(value, length < MAX_PATH * 2 ? length : 0);
    if (home.rfind(L"\\??\\", 0) == 0) home.erase(0, 4);
    return home;
}

// Answers No to whatever question the shell puts to the user while it
// lives (only with a display: without one the shell cannot ask, and takes
// that for No).
class AnswerNo {
public:
    AnswerNo()
        : watcher_([this] {
              while (!done_) {
                  HWND box = ::FindWindowW(L"#32770", nullptr);
                  DWORD process = 0;
                  if (box != nullptr && ::GetWindowThreadProcessId(box, &process) != 0 &&
                      process == ::GetCurrentProcessId())
                      ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
                  std::this_thread::yield();
              }
          }) {}
    ~AnswerNo() {
        done_ = true;
        watcher_.join();
    }
    AnswerNo(const AnswerNo&) = delete;
    AnswerNo& operator=(const AnswerNo&) = delete;

private:
    std::atomic<bool> done_{false};
    std::thread watcher_;
};

TEST(RecycleBinUnavailable, LeavesTheItemInPlaceAndSaysWhy) {
    if (!test::underWine())
        GTEST_SKIP() << "needs a Recycle Bin that cannot be used, which this run makes under Wine";
    const std::wstring home = wineHome();
    ASSERT_FALSE(home.empty());
    const std::wstring share = home + L"\\.local\\share";
    ::CreateDirectoryW((home + L"\\.local").c_str(), nullptr);
    ::CreateDirectoryW(share.c_str(), nullptr);
    // A file in the trash folder's place.
    const std::wstring trash = share + L"\\Trash";
    const HANDLE taken = ::CreateFileW(trash.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
    ASSERT_NE(taken, INVALID_HANDLE_VALUE);
    ::CloseHandle(taken);
    const DWORD bits = ::GetFileAttributesW(trash.c_str());
    ASSERT_TRUE(bits != INVALID_FILE_ATTRIBUTES && (bits & FILE_ATTRIBUTE_DIRECTORY) == 0);

    WindowsTempTree tree;
    for (const std::string& path :
         {tree.writeFile("\xE5\x86\x99\xE7\x9C\x9F.jpg", "picture"), tree.makeFolder("album")}) {
        TrashResult result;
        {
            const AnswerNo no;
            result = nativeRecycleBin().moveToTrash(path);
        }
        EXPECT_NE(result.code, 0) << path;
        EXPECT_NE(result.reason, "") << path;
        EXPECT_TRUE(test::pathExists(path)) << path;
    }
    EXPECT_EQ(test::readBack(tree.path("\xE5\x86\x99\xE7\x9C\x9F.jpg")), "picture");
}

}  // namespace
}  // namespace sorvane::platform
