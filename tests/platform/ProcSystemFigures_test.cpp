/*
 * Compares the status figures of the running test process with what the system calls, the clock
 * and the test's own actions say about them. Exact values are not known beforehand, so the
 * snapshot tests check relations: bounds within one snapshot, growth between two, and the effect
 * of a changed address-space limit. The version text is held against uname, and the os-release
 * parser gets its content as strings, without reading a file.
 */
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/utsname.h>

#include "platform/SystemFigures.h"

namespace sorvane::platform {
namespace {

// One second in the 100-nanosecond ticks that nowTicks counts.
constexpr std::uint64_t Second = 10'000'000;
// Added to a count from the Unix epoch, it gives the scale on which a snapshot's `now` is
// compared.
constexpr std::uint64_t UnixEpochTicks = 116'444'736'000'000'000ULL;

// Nanoseconds divided by 100 are ticks: one second is 1,000,000,000 ns and so 10,000,000 ticks.
// The division rounds down.
std::uint64_t nowTicks() {
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return UnixEpochTicks +
           static_cast<std::uint64_t>(
               std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count() / 100);
}

TEST(StatusSnapshotOfThisProcess, HoldsTheKernelsFiguresInSaneRelations) {
    StatusSnapshot s = ReadStatusSnapshot();
    EXPECT_GT(s.totalPhys, 0u);
    EXPECT_GT(s.availPhys, 0u);
    EXPECT_LE(s.availPhys, s.totalPhys);
    EXPECT_EQ(s.totalPhys % 1024, 0u);  // the kernel counts in KiB
    // Equality is allowed, so a system where both figures are 0 passes as well.
    EXPECT_LE(s.availPageFile, s.totalPageFile);
    EXPECT_GT(s.totalVirtual, 0u);
    EXPECT_GT(s.availVirtual, 0u);
    EXPECT_LT(s.availVirtual, s.totalVirtual);
    EXPECT_GT(s.workingSetSize, 0u);
    EXPECT_GE(s.peakWorkingSetSize, s.workingSetSize);
    EXPECT_GT(s.pageFaultCount, 0u);
    EXPECT_LE(s.pagefileUsage, s.totalPageFile);
    // Linux has no figure for these: they show 0 rather than a guess.
    EXPECT_EQ(s.peakPagefileUsage, 0u);
    EXPECT_EQ(s.quotaPagedPoolUsage, 0u);
    EXPECT_EQ(s.quotaPeakPagedPoolUsage, 0u);
    EXPECT_EQ(s.quotaNonPagedPoolUsage, 0u);
    EXPECT_EQ(s.quotaPeakNonPagedPoolUsage, 0u);
}

TEST(StatusSnapshotOfThisProcess, DatesTheProcessFromItsStartAndCountsItsTimes) {
    std::uint64_t before = nowTicks();
    StatusSnapshot s = ReadStatusSnapshot();
    std::uint64_t after = nowTicks();
    // The snapshot's own clock reading must lie between the two taken around it, which relies on
    // the system clock not being set back in between.
    EXPECT_GE(s.now, before);
    EXPECT_LE(s.now, after);
    // The start is known to the boot time's second and to a clock tick.
    EXPECT_LE(s.creationTime, s.now + 2 * Second);
    // The margin is added on the left instead of subtracting the times: the start may come out
    // slightly later than `now`, and an unsigned difference would then wrap to a huge value.
    EXPECT_GT(s.creationTime + 600 * Second, s.now) << "a test process is minutes old at most";

    // Being volatile, the counter keeps the compiler from dropping its updates. The 30 ms of work
    // are there because processor time may be counted in whole clock ticks and could otherwise
    // still read 0.
    volatile std::uint64_t sink = 0;
    auto spinUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(30);
    while (std::chrono::steady_clock::now() < spinUntil) sink = sink + 1;
    StatusSnapshot later = ReadStatusSnapshot();
    EXPECT_GT(later.userTime + later.kernelTime, 0u);
    EXPECT_GE(later.userTime, s.userTime);
    EXPECT_GE(later.kernelTime, s.kernelTime);
    EXPECT_GE(later.pageFaultCount, s.pageFaultCount);
    EXPECT_EQ(later.creationTime, s.creationTime) << "read anew, the start stays the same";
}

TEST(StatusSnapshotOfThisProcess, FollowsTheWorkingSetAsItGrows) {
    StatusSnapshot before = ReadStatusSnapshot();
    constexpr std::size_t Size = 64 << 20;
    std::vector<char> block(Size, 1);  // touched, so resident
    StatusSnapshot after = ReadStatusSnapshot();
    // Asks for 32 of the 64 MiB, which leaves room for pages the kernel takes away between the two
    // readings.
    EXPECT_GE(after.workingSetSize, before.workingSetSize + Size / 2);
    EXPECT_GE(after.peakWorkingSetSize, after.workingSetSize);
    EXPECT_GT(after.pageFaultCount, before.pageFaultCount);
    // Reads the block after the second snapshot, so it is still in use while that one is taken.
    EXPECT_EQ(block[Size - 1], 1);
}

TEST(StatusSnapshotOfThisProcess, TakesTheAddressSpaceLimitAsTheVirtualTotal) {
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &saved), 0);
    if (saved.rlim_cur != RLIM_INFINITY) GTEST_SKIP() << "an address-space limit is already set";
    StatusSnapshot unlimited = ReadStatusSnapshot();
    EXPECT_GT(unlimited.totalVirtual, 1ULL << 32) << "beyond 32 bits on a 64-bit system";
    std::uint64_t used = unlimited.totalVirtual - unlimited.availVirtual;

    rlimit limited = saved;
    // Lowers the soft limit alone. The hard limit stays as it was, so the process may raise the
    // soft one again without privileges.
    limited.rlim_cur = used + (1ULL << 30);  // a GiB beyond what is used now
    ASSERT_EQ(setrlimit(RLIMIT_AS, &limited), 0);
    StatusSnapshot s = ReadStatusSnapshot();
    // Restored before the figures are checked, as the limit holds for the whole process and would
    // also bind the tests that follow.
    ASSERT_EQ(setrlimit(RLIMIT_AS, &saved), 0);
    EXPECT_EQ(s.totalVirtual, limited.rlim_cur);
    EXPECT_LE(s.availVirtual, s.totalVirtual);
    // About 1 GiB should be left; 64 MiB either way allow for mappings made or released between
    // the two snapshots.
    EXPECT_NEAR(static_cast<double>(s.availVirtual), static_cast<double>(1ULL << 30), 64.0 * (1 << 20));
}

TEST(SystemVersion, NamesTheSystemAndTheKernelRelease) {
    utsname system{};
    ASSERT_EQ(uname(&system), 0);
    std::string text = SystemVersionText();
    EXPECT_NE(text.find(std::string("Linux ") + system.release), std::string::npos) << text;
    EXPECT_EQ(text.find("Microsoft"), std::string::npos);
}

struct OsReleaseCase {
    const char* name;
    const char* content;
    const char* prettyName;
};

void PrintTo(const OsReleaseCase& c, std::ostream* out) { *out << c.name; }

class OsRelease : public ::testing::TestWithParam<OsReleaseCase> {};

TEST_P(OsRelease, GivesThePrettyNameUnquoted) {
    EXPECT_EQ(OsReleasePrettyName(GetParam().content), GetParam().prettyName);
}

// "Linux" is the answer when the key is missing, has an empty value or does not start its line.
// Within double quotes a backslash escapes '"', '$' and itself, while single quotes keep their
// content as it is. A quote that is never closed stays in the name, and a '\r' before the line end
// is dropped.
INSTANTIATE_TEST_SUITE_P(
    Files, OsRelease,
    ::testing::Values(
        OsReleaseCase{"Debian", "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n",
                      "Debian GNU/Linux 12 (bookworm)"},
        OsReleaseCase{"Unquoted", "NAME=Arch\nPRETTY_NAME=Arch\n", "Arch"},
        OsReleaseCase{"SingleQuoted", "PRETTY_NAME='My \"Linux\" $HOME'\n", "My \"Linux\" $HOME"},
        OsReleaseCase{"Escapes", "PRETTY_NAME=\"A \\\"B\\\" \\$C \\\\ D\"", "A \"B\" $C \\ D"},
        OsReleaseCase{"NotAtLineStart", "X_PRETTY_NAME=\"No\"\n", "Linux"},
        OsReleaseCase{"Missing", "NAME=Foo\n", "Linux"},
        OsReleaseCase{"Empty", "PRETTY_NAME=\"\"\n", "Linux"}, OsReleaseCase{"NoFile", "", "Linux"},
        OsReleaseCase{"BadQuoting", "PRETTY_NAME=\"open\n", "\"open"},
        OsReleaseCase{"WindowsLineEnds", "NAME=Foo\r\nPRETTY_NAME=\"Foo 1\"\r\nID=foo\r\n", "Foo 1"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace sorvane::platform
