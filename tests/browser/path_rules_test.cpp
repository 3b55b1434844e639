/*
 * Checks path operations on raw bytes under two sets of rules, Windows with code page 932 and
 * POSIX. Two tables of cases feed one parameterised test, which picks the rules by a flag, runs
 * one operation through a switch and compares the result byte for byte. Plain tests cover the
 * trailing-delimiter query, rules without lead bytes, case sensitivity and the native choice. A
 * last suite combines three of the operations into the step from a folder to its parent and walks
 * it along lists of folders.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "browser/PathRules.h"

namespace sorvane {
namespace {

// 表 in code page 932: a lead byte and a trail byte that equals '\'.
const std::string kOmote = "\x95\x5C";

enum class Op { WithTrailing, WithoutTrailing, LastComponent, PathPart, FolderPart };

// The name becomes part of the test's name, so it has to be unique within its table and made of
// letters, digits or underscores. Input and expected bytes are std::string so that kOmote can be
// joined into them.
struct PathCase {
    const char* name;
    bool windows;
    Op op;
    std::string input;
    std::string expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PathCase. Without it a failure would describe the parameter by its raw bytes.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

const PathRules& rulesOf(const PathCase& c) {
    return c.windows ? PathRules::windowsCodePage932() : PathRules::posix();
}

std::string apply(const PathRules& rules, Op op, const std::string& path) {
    switch (op) {
        case Op::WithTrailing:
            return rules.withTrailingDelimiter(path);
        case Op::WithoutTrailing:
            return rules.withoutTrailingDelimiter(path);
        case Op::LastComponent:
            return rules.lastComponent(path);
        case Op::PathPart:
            return rules.pathPart(path);
        case Op::FolderPart:
            return rules.folderPart(path);
    }
    // Reached only by a value outside the enumerators, since each of them returns above. With no
    // default label, compilers can warn when a new operation is not handled.
    return {};
}

class PathOperation : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathOperation, GivesExpectedBytes) {
    const PathCase& c = GetParam();
    EXPECT_EQ(apply(rulesOf(c), c.op, c.input), c.expected);
}

// The pair 0x95 0x5C is one character, so "C:\" + kOmote has no trailing delimiter to remove and
// gains one when asked, while 0xB1 is a single byte and the 0x5C after it does delimit. The path
// part keeps its delimiter and the folder part drops it, except at a root: "C:\Tools\x.exe" gives
// "C:\Tools", but "C:\x.exe" gives "C:\". These strings are built at start-up in order of
// definition, so kOmote must stay defined above them.
const PathCase kWindowsCases[] = {
    {"WinWithEmpty", true, Op::WithTrailing, "", "\\"},
    {"WinWithFolder", true, Op::WithTrailing, "C:\\Photos", "C:\\Photos\\"},
    {"WinWithKeepsOne", true, Op::WithTrailing, "C:\\Photos\\", "C:\\Photos\\"},
    {"WinWithDrive", true, Op::WithTrailing, "C:", "C:\\"},
    {"WinWithTrailByteIsNoDelimiter", true, Op::WithTrailing, "C:\\" + kOmote, "C:\\" + kOmote + "\\"},
    {"WinWithAfterDoubleByteFolder", true, Op::WithTrailing, "C:\\" + kOmote + "\\", "C:\\" + kOmote + "\\"},
    {"WinWithHalfWidthKanaIsSingle", true, Op::WithTrailing, "C:\\\xB1\\", "C:\\\xB1\\"},
    {"WinWithoutFolder", true, Op::WithoutTrailing, "C:\\Photos\\", "C:\\Photos"},
    {"WinWithoutDriveRoot", true, Op::WithoutTrailing, "C:\\", "C:"},
    {"WinWithoutOnlyOne", true, Op::WithoutTrailing, "\\\\", "\\"},
    {"WinWithoutKeepsTrailByte", true, Op::WithoutTrailing, "C:\\" + kOmote, "C:\\" + kOmote},
    {"WinWithoutEmpty", true, Op::WithoutTrailing, "", ""},
    {"WinLastFile", true, Op::LastComponent, "C:\\Photos\\a.jpg", "a.jpg"},
    {"WinLastEndsWithDelimiter", true, Op::LastComponent, "C:\\Photos\\", ""},
    {"WinLastDrive", true, Op::LastComponent, "C:", ""},
    {"WinLastAfterDrive", true, Op::LastComponent, "C:x.jpg", "x.jpg"},
    {"WinLastNoSeparator", true, Op::LastComponent, "a.jpg", "a.jpg"},
    {"WinLastDoubleByte", true, Op::LastComponent, "C:\\" + kOmote, kOmote},
    {"WinLastShare", true, Op::LastComponent, "\\\\server\\share", "share"},
    {"WinLastLoneLeadByteAtEnd", true, Op::LastComponent, "C:\\a\x95", "a\x95"},
    {"WinPartFile", true, Op::PathPart, "C:\\Photos\\a.jpg", "C:\\Photos\\"},
    {"WinPartDrive", true, Op::PathPart, "C:", "C:"},
    {"WinPartNoSeparator", true, Op::PathPart, "a.jpg", ""},
    {"WinPartDoubleByte", true, Op::PathPart, "C:\\" + kOmote, "C:\\"},
    {"WinPartInsideDoubleByte", true, Op::PathPart, "C:\\" + kOmote + "\\x", "C:\\" + kOmote + "\\"},
    {"WinPartShare", true, Op::PathPart, "\\\\server\\share", "\\\\server\\"},
    {"WinPartServer", true, Op::PathPart, "\\\\server", "\\\\"},
    {"WinPartRoot", true, Op::PathPart, "\\", "\\"},
    {"WinFolderTools", true, Op::FolderPart, "C:\\Tools\\x.exe", "C:\\Tools"},
    {"WinFolderDriveRoot", true, Op::FolderPart, "C:\\x.exe", "C:\\"},
    {"WinFolderRoot", true, Op::FolderPart, "\\x.exe", "\\"},
    {"WinFolderShare", true, Op::FolderPart, "\\\\server\\share\\x", "\\\\server\\share"},
    {"WinFolderShareRoot", true, Op::FolderPart, "\\\\x", "\\\\"},
    {"WinFolderDriveRelative", true, Op::FolderPart, "C:x.exe", "C:"},
    {"WinFolderNoSeparator", true, Op::FolderPart, "x.exe", ""},
    {"WinFolderAfterTrailByte", true, Op::FolderPart, "C:\\" + kOmote + "\\x.exe", "C:\\" + kOmote},
    {"WinFolderRelativeDoubleByte", true, Op::FolderPart, kOmote + "\\x", kOmote},
};

// Only '/' separates here. A backslash or colon belongs to the name, so "/a\" becomes "/a\/", and
// bytes that are not UTF-8 pass through unchanged. Removing the trailing delimiter does not spare
// the root ("/" gives ""), whereas the folder part of "/x" stays "/".
const PathCase kPosixCases[] = {
    {"PosixWithEmpty", false, Op::WithTrailing, "", "/"},
    {"PosixWithRoot", false, Op::WithTrailing, "/", "/"},
    {"PosixWithFolder", false, Op::WithTrailing, "/home/u", "/home/u/"},
    {"PosixWithBackslashIsACharacter", false, Op::WithTrailing, "/a\\", "/a\\/"},
    {"PosixWithUtf8", false, Op::WithTrailing, "/\xE8\xA1\xA8", "/\xE8\xA1\xA8/"},
    {"PosixWithNotUtf8", false, Op::WithTrailing, "/\x95", "/\x95/"},
    {"PosixWithoutRoot", false, Op::WithoutTrailing, "/", ""},
    {"PosixWithoutFolder", false, Op::WithoutTrailing, "/a/b/", "/a/b"},
    {"PosixWithoutOnlyOne", false, Op::WithoutTrailing, "//", "/"},
    {"PosixLastFile", false, Op::LastComponent, "/a/b.jpg", "b.jpg"},
    {"PosixLastFolder", false, Op::LastComponent, "/a/", ""},
    {"PosixLastColonIsACharacter", false, Op::LastComponent, "/C:x", "C:x"},
    {"PosixLastNotUtf8", false, Op::LastComponent, "/a/\xFF\xFE.jpg", "\xFF\xFE.jpg"},
    {"PosixPartRoot", false, Op::PathPart, "/", "/"},
    {"PosixPartFile", false, Op::PathPart, "/a/b", "/a/"},
    {"PosixPartTopLevel", false, Op::PathPart, "/a", "/"},
    {"PosixPartNoSeparator", false, Op::PathPart, "b", ""},
    {"PosixPartByteBeforeDelimiter", false, Op::PathPart, "/a\x95/b", "/a\x95/"},
    {"PosixFolderFile", false, Op::FolderPart, "/usr/bin/x", "/usr/bin"},
    {"PosixFolderTopLevel", false, Op::FolderPart, "/x", "/"},
    {"PosixFolderDoubleDelimiter", false, Op::FolderPart, "//x", "//"},
    {"PosixFolderNoSeparator", false, Op::FolderPart, "x", ""},
};

std::string caseName(const ::testing::TestParamInfo<PathCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Windows932, PathOperation, ::testing::ValuesIn(kWindowsCases), caseName);
INSTANTIATE_TEST_SUITE_P(Posix, PathOperation, ::testing::ValuesIn(kPosixCases), caseName);

TEST(PathRules, EndsWithDelimiterIgnoresTrailBytes) {
    const PathRules& windows = PathRules::windowsCodePage932();
    EXPECT_FALSE(windows.endsWithDelimiter("C:\\" + kOmote));
    EXPECT_TRUE(windows.endsWithDelimiter("C:\\" + kOmote + "\\"));
    // The colon separates a drive from a name when a path is split, yet it is no trailing
    // delimiter; that is why "C:" becomes "C:\" in the table above.
    EXPECT_FALSE(windows.endsWithDelimiter("C:"));
    EXPECT_FALSE(windows.endsWithDelimiter(""));
    EXPECT_TRUE(PathRules::posix().endsWithDelimiter("/"));
    EXPECT_FALSE(PathRules::posix().endsWithDelimiter("/a\\"));
}

TEST(PathRules, WithoutLeadBytesEverySecondByteIsPlain) {
    // The same code page's rules without its lead bytes: 0x5C after 0x95 is
    // a delimiter again, which shows the lead-byte test is what protects 表.
    const PathRules singleByte = PathRules::windows(nullptr);
    EXPECT_TRUE(singleByte.endsWithDelimiter("C:\\" + kOmote));
    EXPECT_EQ(singleByte.withoutTrailingDelimiter("C:\\" + kOmote), "C:\\\x95");
}

TEST(PathRules, CaseSensitiveNamesOnlyUnderPosix) {
    EXPECT_TRUE(PathRules::posix().caseSensitiveNames());
    EXPECT_FALSE(PathRules::windowsCodePage932().caseSensitiveNames());
    // Addresses are compared, so the native rules must be the very object that posix() returns; an
    // equal copy would fail.
    EXPECT_EQ(&nativePathRules(), &PathRules::posix());
}

// The parent of a Windows folder path, as leaving a folder finds it: the
// path part of the folder without its trailing delimiter, with a trailing
// delimiter added again. (The browser itself climbs real folders in its own
// tests.)
struct LeaveChain {
    const char* name;
    bool windows;
    std::vector<std::string> folders;  // each is what leaving the one before opens
};

void PrintTo(const LeaveChain& c, std::ostream* os) { *os << c.name; }

class LeaveFolder : public ::testing::TestWithParam<LeaveChain> {};

// Leaving "C:\Photos\2004\" goes through "C:\Photos\2004" to "C:\Photos\", which already ends with
// a delimiter. At the root, "C:\" becomes "C:", whose path part is "C:" again, and the added
// delimiter restores "C:\".
TEST_P(LeaveFolder, OpensTheParentUpToTheRoot) {
    const LeaveChain& c = GetParam();
    const PathRules& rules = c.windows ? PathRules::windowsCodePage932() : PathRules::posix();
    // Each step starts from the listed folder, not from the previous result, so one wrong step
    // does not upset the next. A list of n folders gives n - 1 checks.
    for (std::size_t i = 1; i < c.folders.size(); ++i) {
        SCOPED_TRACE(c.folders[i - 1]);
        EXPECT_EQ(
            rules.withTrailingDelimiter(rules.pathPart(rules.withoutTrailingDelimiter(c.folders[i - 1]))),
            c.folders[i]);
    }
}

// A chain that repeats its last folder shows that leaving the root stays there. In the double-byte
// chain, taking the trail byte for a delimiter would make the path part of "C:\" + kOmote the
// whole string, and leaving would never climb.
INSTANTIATE_TEST_SUITE_P(
    Paths, LeaveFolder,
    ::testing::Values(
        LeaveChain{"WinDriveRootStays", true, {"C:\\Photos\\2004\\", "C:\\Photos\\", "C:\\", "C:\\"}},
        LeaveChain{"WinShare", true, {"\\\\server\\share\\", "\\\\server\\", "\\\\", "\\", "\\"}},
        LeaveChain{"WinDoubleByteFolder", true, {"C:\\" + kOmote + "\\", "C:\\"}}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace sorvane
