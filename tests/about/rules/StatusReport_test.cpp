/*
 * Checks how byte counts, durations and a whole status snapshot become the text of a report. Two
 * tables pin the number formats at their rounding and range limits. The report tests then fill a
 * snapshot by hand and compare the finished lines, which combine those same formats with fixed
 * labels. Separators are passed in, so the results don't depend on the machine's locale.
 */
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "about/rules/NumberFormat.h"
#include "about/rules/StatusReport.h"

namespace sorvane {
namespace {

const NumberSeparators English{",", "."};

// The kind selects the unit: 0 a bare number, 1 bytes, 2 whole kilobytes, 3 megabytes with two
// decimals. The table expects 200 to behave like 3.
struct BytesCase {
    const char* name;
    std::uint8_t kind;
    std::int64_t value;
    const char* text;
};

void PrintTo(const BytesCase& c, std::ostream* out) { *out << c.name; }

class FormatBytesTable : public ::testing::TestWithParam<BytesCase> {};

TEST_P(FormatBytesTable, ShowsTheKindsUnitRoundedHalfAwayFromZero) {
    EXPECT_EQ(FormatBytes(GetParam().kind, GetParam().value, English), GetParam().text);
}

// The extremes catch overflow: adding 512 before dividing by 1024 would run past the largest
// value, and negating the smallest one has no 64-bit result.
constexpr std::int64_t Largest = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t Smallest = std::numeric_limits<std::int64_t>::min();

// Halves move away from zero: 512 / 1024 gives 1 and -512 gives -1, while -511 gives 0 without a
// minus sign. For megabytes, 2097151 bytes is 1.999999, so the rounded hundredths must carry into
// the units to give 2.00.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FormatBytesTable,
    ::testing::Values(
        BytesCase{"PlainGrouped", 0, 1234567, "1,234,567"}, BytesCase{"PlainSmall", 0, 999, "999"},
        BytesCase{"PlainThousand", 0, 1000, "1,000"}, BytesCase{"PlainZero", 0, 0, "0"},
        BytesCase{"Bytes", 1, 1234567, "1,234,567 B"}, BytesCase{"Kilo", 2, 1234567, "1,206 KB"},
        BytesCase{"Kilo511", 2, 511, "0 KB"}, BytesCase{"Kilo512", 2, 512, "1 KB"},
        BytesCase{"Kilo1536", 2, 1536, "2 KB"}, BytesCase{"Kilo2GiB", 2, 2147483648LL, "2,097,152 KB"},
        BytesCase{"Kilo4GiBLess1", 2, 4294967295LL, "4,194,304 KB"},
        BytesCase{"Kilo32GiB", 2, 34359738368LL, "33,554,432 KB"},
        BytesCase{"KiloLargest", 2, Largest, "9,007,199,254,740,992 KB"},
        BytesCase{"KiloNegativeHalf", 2, -512, "-1 KB"}, BytesCase{"KiloNegativeBelowHalf", 2, -511, "0 KB"},
        BytesCase{"KiloSmallest", 2, Smallest, "-9,007,199,254,740,992 KB"},
        BytesCase{"Mega", 3, 1234567, "1.18 MB"}, BytesCase{"MegaAboveThree", 200, 1234567, "1.18 MB"},
        BytesCase{"MegaZero", 3, 0, "0.00 MB"},
        BytesCase{"MegaHalfHundredthUp", 3, 5243, "0.01 MB"},  // 0.005000 MB
        BytesCase{"MegaBelowHalfHundredth", 3, 5242, "0.00 MB"},
        BytesCase{"MegaExactHalf", 3, 131072, "0.13 MB"},  // 0.125 MB
        BytesCase{"MegaNegativeExactHalf", 3, -131072, "-0.13 MB"},
        BytesCase{"MegaCarryIntoUnits", 3, 1048576 * 2 - 1, "2.00 MB"},
        BytesCase{"MegaGrouped", 3, 1048576LL * 1234, "1,234.00 MB"},
        BytesCase{"MegaNegative", 3, -1234567, "-1.18 MB"},
        BytesCase{"MegaLargest", 3, Largest, "8,796,093,022,208.00 MB"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(FormatBytesSeparators, UsesTheLocalesSeparatorsWhateverTheirLength) {
    NumberSeparators german{".", ","};
    EXPECT_EQ(FormatBytes(3, 1048576LL * 1234 + 524288, german), "1.234,50 MB");
    EXPECT_EQ(FormatBytes(2, 1234567890, german), "1.205.633 KB");
    // This separator takes more than one byte in UTF-8, so grouping has to insert a string and
    // can't assume a single character.
    NumberSeparators narrowSpace{"\u202f", ","};
    EXPECT_EQ(FormatBytes(0, 1234567, narrowSpace), "1\u202f234\u202f567");
}

struct SecondsCase {
    std::int64_t seconds;
    const char* text;
};

void PrintTo(const SecondsCase& c, std::ostream* out) { *out << c.seconds << " s"; }

class FormatSecondsTable : public ::testing::TestWithParam<SecondsCase> {};

TEST_P(FormatSecondsTable, PadsMinutesAndSecondsButNotHours) {
    EXPECT_EQ(FormatSeconds(GetParam().seconds), GetParam().text);
}

// Hours are not folded into days: 90061 s is 25 h, 1 min and 1 s. The last row lies beyond the
// 32-bit range, so the count must stay 64-bit throughout.
INSTANTIATE_TEST_SUITE_P(Durations, FormatSecondsTable,
                         ::testing::Values(SecondsCase{0, "0:00:00"}, SecondsCase{59, "0:00:59"},
                                           SecondsCase{60, "0:01:00"}, SecondsCase{3600, "1:00:00"},
                                           SecondsCase{3725, "1:02:05"}, SecondsCase{90061, "25:01:01"},
                                           SecondsCase{25 * 3600, "25:00:00"},
                                           SecondsCase{2147483647, "596523:14:07"},
                                           SecondsCase{10'000'000'000LL, "2777777:46:40"}));

// The snapshot's times count units of 100 ns, ten million to a second.
constexpr std::uint64_t Second = 10'000'000;
constexpr std::uint64_t KiB = 1024;

// The values differ from field to field, so a line that reads the wrong field fails. Memory
// amounts appear in rounded kilobytes, which is why 511 shows as 0 KB and 512 as 1 KB, while the
// page fault count has no unit.
TEST(ReportLines, FillTheNineLinesFromTheSnapshot) {
    platform::StatusSnapshot s;
    s.availPhys = 523264 * KiB;
    s.totalPhys = 1047536 * KiB;
    s.availPageFile = 511;
    s.totalPageFile = 512;
    s.availVirtual = 1536;
    s.totalVirtual = 2147483648ULL;
    s.workingSetSize = 4294967295ULL;
    s.peakWorkingSetSize = 34359738368ULL;  // 32 GiB: no 32-bit cap
    s.pageFaultCount = 1234;
    s.pagefileUsage = 1024;
    s.peakPagefileUsage = 2048;
    s.quotaPagedPoolUsage = 3 * KiB;
    s.quotaPeakPagedPoolUsage = 4 * KiB;
    s.quotaNonPagedPoolUsage = 5 * KiB;
    s.quotaPeakNonPagedPoolUsage = 6 * KiB;
    s.kernelTime = 25 * 3600 * Second + Second - 1;  // truncated to whole seconds
    s.userTime = 59 * Second;
    s.creationTime = 100 * Second;
    // The process time is now minus creation, 3725.5 s here. The half second is dropped, not
    // rounded up, which leaves 1:02:05.
    s.now = 100 * Second + 3725 * Second + Second / 2;

    StatusReportLines lines = ReportLinesOf(s, English);
    EXPECT_EQ(lines.phys, "Free Physical Memory:523,264 KB; Total:1,047,536 KB");
    EXPECT_EQ(lines.pageFile, "Free Paging File:0 KB; Total:1 KB");
    EXPECT_EQ(lines.virtualMemory, "Free Virtual Memory:2 KB; Total:2,097,152 KB");
    EXPECT_EQ(lines.workingSetSize, "Memory Usage:4,194,304 KB; Peak:33,554,432 KB");
    EXPECT_EQ(lines.pageFaultCount, "Page Fault:1,234");
    EXPECT_EQ(lines.pagefileUsage, "Pagefile Usage:1 KB; Peak:2 KB");
    EXPECT_EQ(lines.pagedPoolUsage, "Paged Pool Usage:3 KB; Peak:4 KB");
    EXPECT_EQ(lines.nonPagedPoolUsage, "NonPaged Pool Usage:5 KB; Peak:6 KB");
    EXPECT_EQ(lines.processTime, "Kernel:25:00:00; User:0:00:59; Process:1:02:05");
}

TEST(ReportLines, ShowZerosForAnEmptySnapshotAndTakeTheAgeWithoutSign) {
    platform::StatusSnapshot s;
    StatusReportLines empty = ReportLinesOf(s, English);
    EXPECT_EQ(empty.pageFaultCount, "Page Fault:0");
    EXPECT_EQ(empty.workingSetSize, "Memory Usage:0 KB; Peak:0 KB");
    EXPECT_EQ(empty.processTime, "Kernel:0:00:00; User:0:00:00; Process:0:00:00");

    // The unsigned difference 140 - 200 would wrap to a huge number. The report must show the
    // distance of 60 s instead.
    s.creationTime = 200 * Second;  // a clock set back since the start
    s.now = 140 * Second;
    EXPECT_EQ(ReportLinesOf(s, English).processTime, "Kernel:0:00:00; User:0:00:00; Process:0:01:00");

    // This doesn't fit the signed value that FormatBytes takes, and a plain cast would turn it
    // into -1 and show 0 KB. The expected text is that of the largest signed value, so the amount
    // is capped there.
    s.totalPhys = std::numeric_limits<std::uint64_t>::max();
    EXPECT_EQ(ReportLinesOf(s, English).phys, "Free Physical Memory:0 KB; Total:9,007,199,254,740,992 KB");
}

}  // namespace
}  // namespace sorvane
