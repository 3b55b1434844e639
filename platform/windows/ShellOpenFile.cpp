#include "platform/FileProperties.h"
#include "platform/ShellOpen.h"

#include <cstring>

#include <windows.h>

#include <shellapi.h>

#include "platform/windows/ComApartment.h"
#include "platform/windows_rules/WideText.h"
#include "platform/windows_rules/WindowsPathRules.h"

// Opening through the shell: its default verb for the target's type, its
// properties sheet. Errors are the shell's to show or to swallow. The shell
// may hand the work to COM objects, so each call has COM on its thread.
namespace sorvane::platform {

namespace {

// A folder or file starts its handler in the target's own folder; a web
// address or a mail link has no folder part the system could use.
std::wstring workingFolderOf(const std::string& target) {
    const bool address =
        target.find("://") != std::string::npos || ::_strnicmp(target.c_str(), "mailto:", 7) == 0;
    if (address) return {};
    return wideOfBytes(windowsPathRules(nullptr).pathPart(target));
}

// The registry's file class for a content type ("image/jpeg" gives
// ".jpg"), under HKEY_CLASSES_ROOT\MIME\Database\Content Type.
std::wstring extensionOfContentType(const std::string& contentType) {
    const std::wstring key = L"MIME\\Database\\Content Type\\" + wideOfBytes(contentType);
    wchar_t extension[64] = {};
    DWORD size = sizeof extension - sizeof(wchar_t);
    if (::RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), L"Extension", RRF_RT_REG_SZ, nullptr, extension,
                       &size) != ERROR_SUCCESS)
        return {};
    return extension;
}

}  // namespace

void ShellOpen(const std::string& target) {
    const std::wstring wide = wideOfBytes(target);
    if (wide.empty()) return;
    const ComApartment com;
    const std::wstring folder = workingFolderOf(target);
    ::ShellExecuteW(nullptr, nullptr, wide.c_str(), nullptr, folder.empty() ? nullptr : folder.c_str(),
                    SW_SHOW);
}

void ShellOpenAs(const std::string& path, const std::string& contentType) {
    const std::wstring wide = wideOfBytes(path);
    const std::wstring fileClass = extensionOfContentType(contentType);
    if (wide.empty() || fileClass.empty()) return;
    const std::wstring folder = workingFolderOf(path);
    // The class chooses the program, whatever the file's own name says.
    const ComApartment com;
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_CLASSNAME | SEE_MASK_FLAG_NO_UI;
    info.lpFile = wide.c_str();
    info.lpClass = fileClass.c_str();
    info.lpDirectory = folder.empty() ? nullptr : folder.c_str();
    info.nShow = SW_SHOW;
    ::ShellExecuteExW(&info);
}

void ShowFileProperties(const std::string& path) {
    const std::wstring wide = wideOfBytes(path);
    if (wide.empty()) return;
    const ComApartment com;
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_INVOKEIDLIST | SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"properties";
    info.lpFile = wide.c_str();
    info.nShow = SW_SHOW;
    if (::ShellExecuteExW(&info) != 0 && info.hProcess != nullptr) ::CloseHandle(info.hProcess);
}

}  // namespace sorvane::platform
