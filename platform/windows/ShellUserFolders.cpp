#include "platform/UserFolders.h"

#include <windows.h>

#include <shlobj.h>

#include "platform/windows_rules/WideText.h"

namespace sorvane::platform {

namespace {

int csidlOf(SpecialFolder folder) {
    switch (folder) {
        case SpecialFolder::Desktop:
            return CSIDL_DESKTOPDIRECTORY;
        case SpecialFolder::Personal:
            return CSIDL_PERSONAL;
        case SpecialFolder::Startup:
            return CSIDL_STARTUP;
        case SpecialFolder::SendTo:
            return CSIDL_SENDTO;
    }
    return CSIDL_PERSONAL;
}

std::string folderPath(SpecialFolder folder, int create) {
    wchar_t path[MAX_PATH + 1] = {};
    // SHGFP_TYPE_CURRENT: where the folder is now, wherever the user moved it.
    if (FAILED(::SHGetFolderPathW(nullptr, csidlOf(folder) | create, nullptr, SHGFP_TYPE_CURRENT, path)))
        return {};
    std::wstring text(path);
    // The root of a drive is given as "D:\"; every other folder without one.
    while (text.size() > 3 && text.back() == L'\\') text.pop_back();
    return bytesOfWide(text);
}

bool isFolder(const std::string& path) {
    const DWORD bits = ::GetFileAttributesW(wideOfBytes(path).c_str());
    return !path.empty() && bits != INVALID_FILE_ATTRIBUTES && (bits & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

// The shell's folders (CSIDL_PERSONAL is Documents, CSIDL_DESKTOPDIRECTORY
// the desktop's folder on disk), by SHGetFolderPathW rather than the older
// SHGetSpecialFolderLocation with a narrow SHGetPathFromIDListA, so that a
// user whose name is outside the ANSI code page gets a path.
std::string GetSpecialFolder(SpecialFolder folder) {
    std::string path = folderPath(folder, 0);
    if (folder == SpecialFolder::Personal && !isFolder(path)) return {};
    return path;
}

std::string MakeSpecialFolder(SpecialFolder folder) {
    if (folder == SpecialFolder::Personal) return GetSpecialFolder(folder);
    return folderPath(folder, CSIDL_FLAG_CREATE);
}

}  // namespace sorvane::platform
