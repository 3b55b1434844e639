#pragma once

#include <cstdint>

namespace sorvane::platform {

// The figures of one refresh of the system and process report. Every
// figure is 64 bits wide: today's memory sizes do not fit in 32.
// Byte counts except for pageFaultCount; times in 100-nanosecond units,
// points in time counted from 1601-01-01 00:00 UTC.
struct StatusSnapshot {
    std::uint64_t availPhys = 0, totalPhys = 0;
    std::uint64_t availPageFile = 0, totalPageFile = 0;
    std::uint64_t availVirtual = 0, totalVirtual = 0;
    std::uint64_t pageFaultCount = 0;
    std::uint64_t workingSetSize = 0, peakWorkingSetSize = 0;
    std::uint64_t pagefileUsage = 0, peakPagefileUsage = 0;
    std::uint64_t quotaPagedPoolUsage = 0, quotaPeakPagedPoolUsage = 0;
    std::uint64_t quotaNonPagedPoolUsage = 0, quotaPeakNonPagedPoolUsage = 0;
    std::uint64_t creationTime = 0;
    std::uint64_t kernelTime = 0, userTime = 0;
    std::uint64_t now = 0;
};

}  // namespace sorvane::platform
