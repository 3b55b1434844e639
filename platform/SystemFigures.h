#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

// Reads every figure anew from the system: a few small reads, never
// blocking. A figure the system has no counterpart for stays 0.
[[nodiscard]] StatusSnapshot ReadStatusSnapshot();

// The running system's own name for the report's version line, such as
// "Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64".
[[nodiscard]] std::string SystemVersionText();

// PRETTY_NAME from the text of an os-release file, unquoted; "Linux" when
// it names none, as the file's format prescribes.
[[nodiscard]] std::string OsReleasePrettyName(std::string_view osRelease);

}  // namespace sorvane::platform
