#include "platform/SystemFigures.h"

#include <windows.h>

#include <psapi.h>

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

}  // namespace sorvane::platform
