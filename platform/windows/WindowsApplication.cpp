#include "platform/Application.h"

#include <windows.h>

#include "platform/windows_rules/WideText.h"
#include "platform/windows_rules/WindowsPathRules.h"

namespace sorvane::platform {

std::string ExecutablePath() {
    // A path as long as the system allows; the call cuts it to the buffer
    // silently, so the buffer grows until the path fits.
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size()) return bytesOfWide(std::wstring_view(buffer.data(), length));
        if (buffer.size() >= 32768) return {};
        buffer.resize(buffer.size() * 2);
    }
}

std::string ApplicationTitleOf(std::string_view executablePath) {
    const std::string name = windowsPathRules(nullptr).lastComponent(executablePath);
    std::wstring title = wideOfBytes(name.substr(0, name.find('.')));
    // Lower case as the user's locale has it, for every letter after the first.
    if (title.size() > 1) ::CharLowerBuffW(title.data() + 1, static_cast<DWORD>(title.size() - 1));
    return bytesOfWide(title);
}

std::string ApplicationTitle() { return ApplicationTitleOf(ExecutablePath()); }

// The Windows process heap is one for all threads already.
void ShareHeapsAmongThreads() {}

}  // namespace sorvane::platform
