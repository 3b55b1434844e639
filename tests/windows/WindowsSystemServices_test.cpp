/*
 * Asks the platform layer about the running program, the user's folders, the process and machine
 * figures, and the number separators, and checks the answers on the real system. Where a value is
 * known beforehand, as with version strings and titles, it is compared exactly. Where it depends
 * on the machine, the tests check relations that must hold, such as available memory not exceeding
 * the total.
 */
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include <windows.h>

#include "platform/Application.h"
#include "platform/SystemFigures.h"
#include "platform/UserFolders.h"
#include "platform/UserLocale.h"
#include "platform/VersionStrings.h"
#include "tests/windows/UnderWine.h"
#include "tests/windows/WindowsTempTree.h"

namespace sorvane::platform {
namespace {

// The version resource that the build compiles into this program, read by
// the program's own path.
struct VersionCase {
    const char* key;
    std::string value;
};

void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.key; }

class OwnVersionResource : public ::testing::TestWithParam<VersionCase> {};

TEST_P(OwnVersionResource, GivesEachValueByKey) {
    EXPECT_EQ(ExecutableVersionString(ExecutablePath(), GetParam().key), GetParam().value);
}

// FileVersion is compared with the version macro the build passes in, so the resource and the
// project cannot drift apart unnoticed. The last two keys expect an empty text, not an error.
INSTANTIATE_TEST_SUITE_P(
    Keys, OwnVersionResource,
    ::testing::Values(VersionCase{"FileDescription",
                                  "\xE5\x86\x99\xE7\x9C\x9F\xE3\x82\x92\xE6\xAC\xA1\xE3\x80\x85\xE3"
                                  "\x81\xA8\xE6\x8D\xA8\xE3\x81\xA6\xE3\x82\x89\xE3\x82\x8C\xE3"
                                  "\x82\x8B\xE7\x94\xBB\xE5\x83\x8F\xE3\x83\x93\xE3\x83\xA5\xE3"
                                  "\x83\xBC\xE3\x82\xA2"},
                      VersionCase{"FileVersion", SORVANE_PROJECT_VERSION},
                      VersionCase{"ProductName", "Sorvane"}, VersionCase{"OriginalFilename", "Sorvane.exe"},
                      VersionCase{"Thanks", ""}, VersionCase{"NoSuchKey", ""}));

TEST(VersionStrings, AFileWithoutAResourceOrNoFileGivesNothing) {
    test::WindowsTempTree tree;
    // The file exists and ends in .exe but holds plain text, so the lookup must fail on its
    // content, not its name.
    const std::string plain = tree.writeFile("plain.exe", "not a program");
    for (const std::string& path : {plain, tree.path("missing.exe"), std::string()})
        EXPECT_EQ(ExecutableVersionString(path, "FileVersion"), "") << path;
}

struct TitleCase {
    const char* path;
    const char* title;
};

void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.path; }

class ApplicationTitles : public ::testing::TestWithParam<TitleCase> {};

TEST_P(ApplicationTitles, AreTheNameUpToItsFirstDotInLowerCaseAfterTheFirst) {
    EXPECT_EQ(ApplicationTitleOf(GetParam().path), GetParam().title);
}

// My.Viewer.exe gives "My" because the first dot ends the name, not the last. SORVANE.EXE keeps
// its S and lowers the rest, and the Ä case shows that neither the two-byte first letter nor the
// path without a delimiter after "D:" upsets this. A path that ends in a delimiter has no name and
// gives an empty title.
INSTANTIATE_TEST_SUITE_P(
    Paths, ApplicationTitles,
    ::testing::Values(TitleCase{"C:\\Tools\\Sorvane.exe", "Sorvane"}, TitleCase{"C:\\My.Viewer.exe", "My"},
                      TitleCase{"C:\\Tools\\SORVANE.EXE", "Sorvane"},
                      TitleCase{"D:\xC3\x84PFEL.exe", "\xC3\x84pfel"},  // ÄPFEL gives Äpfel
                      TitleCase{"C:\\Tools\\", ""}));

// This test program is WindowsSystemServices_test.exe: all but its first
// letter in lower case.
TEST(ApplicationTitles, OfTheRunningProgramIsItsOwnName) {
    EXPECT_EQ(ApplicationTitle(), "Windowssystemservices_test");
}

TEST(UserFolders, NameTheShellsFoldersWithoutATrailingDelimiter) {
    const std::string documents = GetSpecialFolder(SpecialFolder::Personal);
    ASSERT_FALSE(documents.empty());
    EXPECT_TRUE(test::pathExists(documents));
    for (SpecialFolder folder :
         {SpecialFolder::Personal, SpecialFolder::Desktop, SpecialFolder::Startup, SpecialFolder::SendTo}) {
        // MakeSpecialFolder is called before GetSpecialFolder is compared with it, so the folder
        // is checked to exist by then and both must name the same one.
        const std::string path = MakeSpecialFolder(folder);
        // Stops before path[1] and back() are read from a text too short for them.
        ASSERT_GE(path.size(), 3U);
        EXPECT_EQ(path[1], ':') << path;
        EXPECT_NE(path.back(), '\\') << path;
        EXPECT_TRUE(test::pathExists(path)) << path;
        EXPECT_EQ(GetSpecialFolder(folder), path);
    }
}

TEST(SystemFigures, AreTheProcessAndMachinesOwn) {
    const StatusSnapshot s = ReadStatusSnapshot();
    // A snapshot left at zero would pass the comparisons between figures, so the totals and the
    // working set are also checked to be above zero.
    EXPECT_GT(s.totalPhys, 0U);
    EXPECT_LE(s.availPhys, s.totalPhys);
    EXPECT_LE(s.availVirtual, s.totalVirtual);
    // A 64-bit process has far more than 4 GB of address space: the figures
    // are not cut to 32 bits.
    EXPECT_GT(s.totalVirtual, std::uint64_t{1} << 32);
    EXPECT_GT(s.workingSetSize, 0U);
    EXPECT_LE(s.workingSetSize, s.peakWorkingSetSize);
    // Wine counts no page faults; Windows counts some before main runs.
    if (!test::underWine()) {
        EXPECT_GT(s.pageFaultCount, 0U);
    }
    EXPECT_GT(s.creationTime, 0U);
    // Both times come from the one snapshot, so no clock change between two calls can upset the
    // comparison.
    EXPECT_LE(s.creationTime, s.now);
}

TEST(UserLocale, GivesOneCharacterForEachSeparator) {
    const NumberSeparators separators = UserNumberSeparators();
    EXPECT_FALSE(separators.thousands.empty());
    EXPECT_FALSE(separators.decimal.empty());
    // If both were the same, the groups and the fraction of a number could not be told apart:
    // 1.234 could be read either way.
    EXPECT_NE(separators.thousands, separators.decimal);
}

}  // namespace
}  // namespace sorvane::platform
