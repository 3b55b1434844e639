#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include <windows.h>

#include "platform/windows_rules/WideText.h"

namespace sorvane::test {

// A fresh folder under the user's temporary folder (GetTempPathW), removed
// with everything in it when the object goes. Paths are the program's
// bytes (UTF-8, '\' between parts); relative paths are taken under the
// root, parents made as needed.
class WindowsTempTree {
public:
    WindowsTempTree() {
        wchar_t base[MAX_PATH + 1] = {};
        if (::GetTempPathW(MAX_PATH + 1, base) == 0) throw std::runtime_error("GetTempPathW failed");
        // A name no other run of any test can have at the same time.
        const std::wstring name = L"sorvane-test-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                                  std::to_wstring(::GetTickCount64()) + L"-" + std::to_wstring(counter()++);
        root_ = std::wstring(base) + name;
        if (::CreateDirectoryW(root_.c_str(), nullptr) == 0)
            throw std::runtime_error("CreateDirectoryW failed");
        token_ = platform::bytesOfWide(name);
    }
    ~WindowsTempTree() {
        std::error_code ignored;
        // Read-only, hidden and system entries would refuse to go.
        for (auto it = std::filesystem::recursive_directory_iterator(root_, ignored);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
            ::SetFileAttributesW(it->path().c_str(), FILE_ATTRIBUTE_NORMAL);
        std::filesystem::remove_all(root_, ignored);
    }
    WindowsTempTree(const WindowsTempTree&) = delete;
    WindowsTempTree& operator=(const WindowsTempTree&) = delete;

    // The root, without a trailing delimiter.
    [[nodiscard]] std::string root() const { return platform::bytesOfWide(root_); }
    // The root's own name, different for every tree.
    [[nodiscard]] const std::string& token() const { return token_; }
    [[nodiscard]] std::string path(std::string_view relative) const {
        return root() + "\\" + std::string(relative);
    }

    std::string makeFolder(std::string_view relative) {
        const std::string full = path(relative);
        std::filesystem::create_directories(wide(full));
        return full;
    }

    std::string writeFile(std::string_view relative, std::string_view content = {}) {
        const std::string full = path(relative);
        std::filesystem::create_directories(std::filesystem::path(wide(full)).parent_path());
        const HANDLE file = ::CreateFileW(wide(full).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("CreateFileW failed for " + full);
        DWORD written = 0;
        const BOOL ok =
            ::WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
        ::CloseHandle(file);
        if (ok == 0 || written != content.size()) throw std::runtime_error("WriteFile failed for " + full);
        return full;
    }

    // Adds attribute bits (FILE_ATTRIBUTE_HIDDEN, _SYSTEM, _READONLY) to an
    // entry, and checks that the file system kept them (Wine keeps them in
    // an extended attribute of the Linux file, which not every file system
    // has).
    static void addAttributes(const std::string& path, DWORD bits) {
        const std::wstring name = wide(path);
        const DWORD before = ::GetFileAttributesW(name.c_str());
        if (before == INVALID_FILE_ATTRIBUTES || ::SetFileAttributesW(name.c_str(), before | bits) == 0 ||
            (::GetFileAttributesW(name.c_str()) & bits) != bits)
            throw std::runtime_error("the file system keeps no attribute bits for " + path);
    }

    [[nodiscard]] static std::wstring wide(std::string_view bytes) { return platform::wideOfBytes(bytes); }

private:
    static int& counter() {
        static int next = 0;
        return next;
    }

    std::wstring root_;
    std::string token_;
};

[[nodiscard]] inline bool pathExists(const std::string& path) {
    return ::GetFileAttributesW(platform::wideOfBytes(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The whole content of a file, or an empty text when it cannot be read.
[[nodiscard]] inline std::string readBack(const std::string& path) {
    std::string content;
    const HANDLE file = ::CreateFileW(platform::wideOfBytes(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return content;
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) != 0 && got > 0)
        content.append(buffer, got);
    ::CloseHandle(file);
    return content;
}

}  // namespace sorvane::test
