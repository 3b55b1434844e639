/*
 * Turns a snapshot of memory and process counters into the finished text lines of the report. The
 * unsigned counters are brought into the signed range before they are formatted, and times are cut
 * from ticks to whole seconds. Nothing is kept between calls.
 */
#include "about/rules/StatusReport.h"

#include <cstdint>
#include <limits>

namespace sorvane {

namespace {

constexpr std::uint64_t TicksPerSecond = 10'000'000;

// Values above the signed maximum stop at it; a plain cast would turn them negative.
std::int64_t asSigned(std::uint64_t value) {
    constexpr auto largest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    return static_cast<std::int64_t>(value > largest ? largest : value);
}

// The division drops the fraction: 19,999,999 ticks give 1 second.
std::int64_t wholeSeconds(std::uint64_t ticks) { return asSigned(ticks / TicksPerSecond); }

// Takes the smaller time from the larger, because the unsigned difference would wrap to a huge age
// if the clock stood before the creation time.
std::int64_t ageInSeconds(std::uint64_t creation, std::uint64_t now) {
    return wholeSeconds(now >= creation ? now - creation : creation - now);
}

}  // namespace

StatusReportLines ReportLinesOf(const platform::StatusSnapshot& s, const NumberSeparators& separators) {
    auto kb = [&](std::uint64_t value) { return FormatBytes(2, asSigned(value), separators); };
    auto pair = [&](const char* first, std::uint64_t a, const char* second, std::uint64_t b) {
        return std::string(first) + kb(a) + second + kb(b);
    };
    StatusReportLines lines;
    lines.phys = pair("Free Physical Memory:", s.availPhys, "; Total:", s.totalPhys);
    lines.pageFile = pair("Free Paging File:", s.availPageFile, "; Total:", s.totalPageFile);
    lines.virtualMemory = pair("Free Virtual Memory:", s.availVirtual, "; Total:", s.totalVirtual);
    lines.workingSetSize = pair("Memory Usage:", s.workingSetSize, "; Peak:", s.peakWorkingSetSize);
    lines.pageFaultCount = "Page Fault:" + FormatBytes(0, asSigned(s.pageFaultCount), separators);
    lines.pagefileUsage = pair("Pagefile Usage:", s.pagefileUsage, "; Peak:", s.peakPagefileUsage);
    lines.pagedPoolUsage =
        pair("Paged Pool Usage:", s.quotaPagedPoolUsage, "; Peak:", s.quotaPeakPagedPoolUsage);
    lines.nonPagedPoolUsage =
        pair("NonPaged Pool Usage:", s.quotaNonPagedPoolUsage, "; Peak:", s.quotaPeakNonPagedPoolUsage);
    // Kernel and user times are taken as durations already; only the process time is a difference
    // between two moments.
    lines.processTime = "Kernel:" + FormatSeconds(wholeSeconds(s.kernelTime)) +
                        "; User:" + FormatSeconds(wholeSeconds(s.userTime)) +
                        "; Process:" + FormatSeconds(ageInSeconds(s.creationTime, s.now));
    return lines;
}

}  // namespace sorvane
