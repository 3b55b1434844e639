#include "platform/SystemFigures.h"

#include <charconv>
#include <ctime>
#include <optional>

#include <glib.h>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <unistd.h>

#include "platform/linux/SmallFile.h"
#include "platform/linux/TextLines.h"

namespace sorvane::platform {

namespace {

constexpr std::uint64_t TicksPerSecond = 10'000'000;
// 1970-01-01 counted in 100-nanosecond units from 1601-01-01.
constexpr std::uint64_t UnixEpochTicks = 116'444'736'000'000'000ULL;
constexpr std::uint64_t KiB = 1024;

// The kernel's figure files and os-release are a few kilobytes; one that
// is larger is no such file.
constexpr std::size_t kFigureFileLimit = 1U << 20;

// A whole small file; empty when it is no regular file, unreadable, or
// larger than the bound.
std::string readFigureFile(const char* path) { return readSmallFile(path, kFigureFileLimit).value_or(""); }

std::optional<std::uint64_t> parseNumber(std::string_view text) {
    auto start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) return std::nullopt;
    text.remove_prefix(start);
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data()) return std::nullopt;
    return value;
}

// The number after "key:" (or "key ") at the start of a line.
std::optional<std::uint64_t> fieldOf(std::string_view content, std::string_view key) {
    for (std::string_view line : splitLines(content)) {
        if (line.size() > key.size() && line.substr(0, key.size()) == key &&
            (line[key.size()] == ':' || line[key.size()] == ' '))
            return parseNumber(line.substr(key.size() + 1));
    }
    return std::nullopt;
}

// A "key: N kB" figure in bytes, 0 when the kernel does not report it.
std::uint64_t kilobytesField(std::string_view content, std::string_view key) {
    return fieldOf(content, key).value_or(0) * KiB;
}

std::uint64_t ticksOf(const timeval& time) {
    return static_cast<std::uint64_t>(time.tv_sec) * TicksPerSecond +
           static_cast<std::uint64_t>(time.tv_usec) * 10;
}

std::uint64_t nowTicks() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return UnixEpochTicks + static_cast<std::uint64_t>(now.tv_sec) * TicksPerSecond +
           static_cast<std::uint64_t>(now.tv_nsec) / 100;
}

// The process's start: its start time in clock ticks after boot (field 22
// of /proc/self/stat) added to the boot time of /proc/stat.
std::optional<std::uint64_t> creationTicks() {
    std::string stat = readFigureFile("/proc/self/stat");
    auto close = stat.rfind(')');  // the command name may hold blanks and parentheses
    if (close == std::string::npos) return std::nullopt;
    std::string_view fields = std::string_view(stat).substr(close + 1);
    for (int field = 3; field < 22; ++field) {  // skip fields 3 to 21
        auto blank = fields.find(' ', 1);
        if (blank == std::string_view::npos) return std::nullopt;
        fields.remove_prefix(blank);
    }
    auto startTime = parseNumber(fields);
    auto bootTime = fieldOf(readFigureFile("/proc/stat"), "btime");
    long clockTicks = ::sysconf(_SC_CLK_TCK);
    if (!startTime || !bootTime || clockTicks <= 0) return std::nullopt;
    auto perSecond = static_cast<std::uint64_t>(clockTicks);
    return UnixEpochTicks + (*bootTime + *startTime / perSecond) * TicksPerSecond +
           (*startTime % perSecond) * (TicksPerSecond / perSecond);
}

// The user address space a process may use: its RLIMIT_AS, else what the
// architecture gives user space; 0 where that is not known here.
std::uint64_t addressSpaceLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) return limit.rlim_cur;
#if defined(__x86_64__)
    return (1ULL << 47) - 4096;
#elif defined(__aarch64__)
    return 1ULL << 48;
#elif defined(__i386__) || defined(__arm__)
    return 3ULL << 30;
#else
    return 0;
#endif
}

}  // namespace

// Windows counters and the Linux figures that stand for them:
//   physical memory         MemAvailable / MemTotal
//   paging file             SwapFree / SwapTotal
//   virtual memory          address-space limit minus VmSize / the limit
//   working set, peak       VmRSS, VmHWM
//   page faults             minor plus major faults (getrusage)
//   paging-file use         VmSwap, the process's pages in swap; Linux keeps no peak, so 0
//   paged, non-paged pool   kernel pools charged to a process: no such figure, 0
//   creation time           boot time plus the process's start after boot
//   kernel, user time       getrusage
StatusSnapshot ReadStatusSnapshot() {
    StatusSnapshot snapshot;
    std::string memory = readFigureFile("/proc/meminfo");
    snapshot.availPhys = kilobytesField(memory, "MemAvailable");
    snapshot.totalPhys = kilobytesField(memory, "MemTotal");
    snapshot.availPageFile = kilobytesField(memory, "SwapFree");
    snapshot.totalPageFile = kilobytesField(memory, "SwapTotal");

    std::string status = readFigureFile("/proc/self/status");
    std::uint64_t used = kilobytesField(status, "VmSize");
    snapshot.totalVirtual = addressSpaceLimit();
    snapshot.availVirtual = snapshot.totalVirtual > used ? snapshot.totalVirtual - used : 0;
    snapshot.workingSetSize = kilobytesField(status, "VmRSS");
    snapshot.peakWorkingSetSize = kilobytesField(status, "VmHWM");
    snapshot.pagefileUsage = kilobytesField(status, "VmSwap");

    rusage usage{};
    if (::getrusage(RUSAGE_SELF, &usage) == 0) {
        snapshot.pageFaultCount =
            static_cast<std::uint64_t>(usage.ru_minflt) + static_cast<std::uint64_t>(usage.ru_majflt);
        snapshot.kernelTime = ticksOf(usage.ru_stime);
        snapshot.userTime = ticksOf(usage.ru_utime);
    }
    snapshot.now = nowTicks();
    // An unknown start shows an age of 0 rather than one counted from 1601.
    snapshot.creationTime = creationTicks().value_or(snapshot.now);
    return snapshot;
}

std::string OsReleasePrettyName(std::string_view osRelease) {
    constexpr std::string_view key = "PRETTY_NAME=";
    std::string name;
    for (std::string_view line : splitLines(osRelease, LineEnd::LineFeedOrCrLf)) {
        if (line.substr(0, key.size()) == key) {
            std::string value(line.substr(key.size()));
            gchar* unquoted = g_shell_unquote(value.c_str(), nullptr);
            name = unquoted != nullptr ? unquoted : value;
            g_free(unquoted);
        }
    }
    return name.empty() ? "Linux" : name;
}

std::string SystemVersionText() {
    std::string osRelease = readFigureFile("/etc/os-release");
    if (osRelease.empty()) osRelease = readFigureFile("/usr/lib/os-release");
    std::string text = OsReleasePrettyName(osRelease);
    utsname system{};
    if (::uname(&system) == 0) text += std::string(", ") + system.sysname + " " + system.release;
    return text;
}

// Linux has no Windows version record.
OsVersionFacts ReadOsVersionRecord(bool /*basicOnly*/) { return {}; }
std::optional<std::string> ReadProductTypeText() { return std::nullopt; }
bool HotfixQ246009Present() { return false; }

}  // namespace sorvane::platform
