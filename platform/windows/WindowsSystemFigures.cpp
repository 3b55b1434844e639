#include "platform/SystemFigures.h"

#include <windows.h>

#include <psapi.h>

#include "platform/windows_rules/WideText.h"

namespace sorvane::platform {

namespace {

std::uint64_t ticksOf(const FILETIME& time) {
    return (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

}  // namespace

// The 64-bit forms of the report's calls: GlobalMemoryStatusEx rather than
// GlobalMemoryStatus, whose 32-bit fields stop at 4 GB.
StatusSnapshot ReadStatusSnapshot() {
    StatusSnapshot s;
    MEMORYSTATUSEX memory{};
    memory.dwLength = sizeof memory;
    if (::GlobalMemoryStatusEx(&memory) != 0) {
        s.availPhys = memory.ullAvailPhys;
        s.totalPhys = memory.ullTotalPhys;
        s.availPageFile = memory.ullAvailPageFile;
        s.totalPageFile = memory.ullTotalPageFile;
        s.availVirtual = memory.ullAvailVirtual;
        s.totalVirtual = memory.ullTotalVirtual;
    }

    // The process's counters; every one stays 0 when the call fails.
    const HANDLE self = ::GetCurrentProcess();
    // Wine 8 counts no page faults: PageFaultCount stays 0 there.
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (::GetProcessMemoryInfo(self, &counters, sizeof counters) != 0) {
        s.pageFaultCount = counters.PageFaultCount;
        s.workingSetSize = counters.WorkingSetSize;
        s.peakWorkingSetSize = counters.PeakWorkingSetSize;
        s.pagefileUsage = counters.PagefileUsage;
        s.peakPagefileUsage = counters.PeakPagefileUsage;
        s.quotaPagedPoolUsage = counters.QuotaPagedPoolUsage;
        s.quotaPeakPagedPoolUsage = counters.QuotaPeakPagedPoolUsage;
        s.quotaNonPagedPoolUsage = counters.QuotaNonPagedPoolUsage;
        s.quotaPeakNonPagedPoolUsage = counters.QuotaPeakNonPagedPoolUsage;
    }

    FILETIME creation{}, exit{}, kernel{}, user{};
    if (::GetProcessTimes(self, &creation, &exit, &kernel, &user) != 0) {
        s.creationTime = ticksOf(creation);
        s.kernelTime = ticksOf(kernel);
        s.userTime = ticksOf(user);
    }
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    s.now = ticksOf(now);
    return s;
}

// The version record as GetVersionExW gives it. Since Windows 8.1 the call
// tells a program the version that its manifest declares support for (6.2
// for a program without one), which the rules then show as it is.
OsVersionFacts ReadOsVersionRecord(bool basicOnly) {
    OsVersionFacts facts;
    OSVERSIONINFOEXW record{};
    record.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXW);
    auto* basic = reinterpret_cast<OSVERSIONINFOW*>(&record);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!basicOnly && ::GetVersionExW(basic) != 0) {
        facts.query = OsVersionQuery::Extended;
    } else {
        record = {};
        record.dwOSVersionInfoSize = sizeof(OSVERSIONINFOW);
        if (::GetVersionExW(basic) == 0) return facts;
        facts.query = OsVersionQuery::Basic;
    }
#pragma GCC diagnostic pop
    facts.platformId = record.dwPlatformId;
    facts.major = record.dwMajorVersion;
    facts.minor = record.dwMinorVersion;
    facts.build = record.dwBuildNumber;
    facts.servicePack = utf8OfWide(record.szCSDVersion);
    if (facts.query == OsVersionQuery::Extended) {
        facts.suiteMask = record.wSuiteMask;
        facts.productType = record.wProductType;
    }
    return facts;
}

std::optional<std::string> ReadProductTypeText() {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\ProductOptions", 0,
                        KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return std::nullopt;
    wchar_t value[128] = {};
    DWORD size = 255;  // bytes, as the value may take at most
    DWORD type = 0;
    const LONG read =
        ::RegQueryValueExW(key, L"ProductType", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    ::RegCloseKey(key);
    if (read != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return std::nullopt;
    std::wstring_view text(value, size / sizeof(wchar_t));
    if (const auto end = text.find(L'\0'); end != std::wstring_view::npos) text = text.substr(0, end);
    return utf8OfWide(text);
}

bool HotfixQ246009Present() {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE,
                        L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Hotfix\\Q246009", 0,
                        KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(key);
    return true;
}

}  // namespace sorvane::platform
