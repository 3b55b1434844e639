#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include <windows.h>

#include "platform/ShellOpen.h"
#include "tests/windows/UnderWine.h"
#include "tests/windows/WindowsTempTree.h"

// Opening through the shell, with a file type of the test's own registered
// for the user: its open command writes the folder it was started in to a
// marker file, which the test waits for.
namespace sorvane::platform {
namespace {

using test::WindowsTempTree;

// Where the user's file types go. Windows merges HKEY_CURRENT_USER's
// classes into HKEY_CLASSES_ROOT; Wine 8 reads the machine's alone.
HKEY classesRoot() { return test::underWine() ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER; }

bool setValue(const std::wstring& key, const wchar_t* name, const std::wstring& value) {
    return ::RegSetKeyValueW(classesRoot(), key.c_str(), name, REG_SZ, value.c_str(),
                             static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

// A file type and its content type of this test process's own (tests run
// side by side), registered while the object lives.
class TestFileType {
public:
    explicit TestFileType(const std::wstring& marker) {
        const std::wstring id = std::to_wstring(::GetCurrentProcessId());
        extension_ = L".sorvanetest" + id;
        fileClass_ = classes_ + L"Sorvane.TestFile" + id;
        contentTypeKey_ = classes_ + L"MIME\\Database\\Content Type\\" + bytesWide(contentType());
        // cmd's "cd" prints the folder it was started in.
        const std::wstring command = L"cmd.exe /c cd > \"" + marker + L"\"";
        registered_ = setValue(classes_ + extension_, nullptr, fileClass_.substr(classes_.size())) &&
                      setValue(fileClass_ + L"\\shell\\open\\command", nullptr, command) &&
                      setValue(contentTypeKey_, L"Extension", extension_);
    }
    ~TestFileType() {
        for (const std::wstring& key : {classes_ + extension_, fileClass_, contentTypeKey_})
            ::RegDeleteTreeW(classesRoot(), key.c_str());
    }
    TestFileType(const TestFileType&) = delete;
    TestFileType& operator=(const TestFileType&) = delete;

    [[nodiscard]] bool registered() const { return registered_; }
    [[nodiscard]] std::string extension() const { return bytesOfWide(extension_); }
    [[nodiscard]] static std::string contentType() {
        return "application/x-sorvane-test-" + std::to_string(::GetCurrentProcessId());
    }

private:
    static std::wstring bytesWide(const std::string& text) { return wideOfBytes(text); }

    const std::wstring classes_ = L"Software\\Classes\\";
    std::wstring extension_, fileClass_, contentTypeKey_;
    bool registered_ = false;
};

// The marker's first line, once the started program has written it; empty
// after a minute without it.
std::string waitForMarker(const std::string& marker) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < deadline) {
        const std::string content = test::readBack(marker);
        if (const auto end = content.find("\r\n"); end != std::string::npos) return content.substr(0, end);
        std::this_thread::yield();
    }
    return {};
}

class WindowsShellOpen : public ::testing::Test {
protected:
    WindowsTempTree tree;
    std::string marker = tree.path("marker.txt");
    TestFileType type{WindowsTempTree::wide(marker)};
};

TEST_F(WindowsShellOpen, StartsTheTypesProgramInTheFilesFolder) {
    ASSERT_TRUE(type.registered());
    // cmd writes the folder in the console's code page: an ASCII folder, a
    // file name outside every code page.
    const std::string folder = tree.makeFolder("album");
    const std::string file =
        tree.writeFile("album\\\xE5\x86\x99\xE7\x9C\x9F \xF0\x9F\x98\x80" + type.extension(), "x");
    ShellOpen(file);
    EXPECT_EQ(waitForMarker(marker), folder);
}

// The content type chooses the program, whatever the file's name says.
TEST_F(WindowsShellOpen, AsAContentTypeIgnoresTheFilesOwnName) {
    ASSERT_TRUE(type.registered());
    const std::string folder = tree.makeFolder("pictures");
    const std::string file = tree.writeFile("pictures\\named as text.txt", "x");
    ShellOpenAs(file, TestFileType::contentType());
    EXPECT_EQ(waitForMarker(marker), folder);
}

}  // namespace
}  // namespace sorvane::platform
