/*
 * Converts the target, folder and name to wide strings, makes the folder, then fills a shell link
 * object in memory and writes it to disk through its IPersistFile interface. A failed folder,
 * object or save goes through check, which throws with the step's name first.
 */
#include "platform/Shortcut.h"

#include <stdexcept>

#include <windows.h>

#include <shlobj.h>
#include <shobjidl.h>

#include "platform/windows/ComApartment.h"
#include "platform/windows/ErrorText.h"
#include "platform/windows_rules/WideText.h"
#include "platform/windows_rules/WindowsPathRules.h"

namespace sorvane::platform {

namespace {

void check(HRESULT result, const char* step) {
    if (FAILED(result)) {
        std::string text = systemErrorText(static_cast<DWORD>(result));
        throw std::runtime_error(std::string(step) + (text.empty() ? "" : ": " + text));
    }
}

}  // namespace

// A shell link (.lnk) to `target` with the argument "/starup", starting in
// the target's folder, saved as "<folder>\<name>.lnk"; the folder is made
// if it is missing. Throws with the system's text when it cannot be made.
void CreateShortcut(const std::string& target, const std::string& folder, const std::string& name) {
    const PathRules rules = windowsPathRules(nullptr);
    const std::wstring wideTarget = wideOfBytes(target);
    const std::wstring workingFolder = wideOfBytes(rules.folderPart(target));
    const std::wstring wideFolder = wideOfBytes(rules.withoutTrailingDelimiter(folder));
    const std::wstring file = wideFolder + L"\\" + wideOfBytes(name) + L".lnk";
    // Stops before anything is made: an empty folder would turn the file into "\name.lnk", in the
    // root of the current drive.
    if (wideTarget.empty() || wideFolder.empty() || name.empty())
        throw std::runtime_error("The shortcut's target or place is no usable path.");

    const int made = ::SHCreateDirectoryExW(nullptr, wideFolder.c_str(), nullptr);
    // check looks for a negative HRESULT, so a bare Win32 code such as 5 would pass as success;
    // converted, it is 0x80070005 and throws.
    if (made != ERROR_SUCCESS && made != ERROR_ALREADY_EXISTS && made != ERROR_FILE_EXISTS)
        check(HRESULT_FROM_WIN32(made), "The shortcut's folder cannot be made");

    // Declared before both interface pointers and so destroyed after them: they are released while
    // COM is still initialised, also when check throws.
    const ComApartment com;
    ComPointer<IShellLinkW> link;
    check(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                             IID_IShellLinkW, link.outVoid()),
          "The shell cannot make a shortcut");
    link->SetArguments(L"/starup");
    link->SetPath(wideTarget.c_str());
    link->SetWorkingDirectory(workingFolder.c_str());
    ComPointer<IPersistFile> persist;
    check(link->QueryInterface(IID_IPersistFile, persist.outVoid()), "The shortcut cannot be saved");
    check(persist->Save(file.c_str(), FALSE), "The shortcut cannot be saved");
}

}  // namespace sorvane::platform
