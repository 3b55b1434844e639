// The Windows port's path rules for code page 932, whose double-byte
// characters may hold the delimiter's byte as their second byte.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/windows_rules/WindowsPathRules.h"
#include "tests/platform/PathOperationCases.h"

namespace sorvane::platform {
namespace {

// 表 in code page 932: a lead byte and a trail byte that equals '\'.
const std::string kOmote = "\x95\x5C";

// A row gives the test name, the rule set to ask for, the operation, the input and the expected
// result. For "C:\表\x" the bytes are 43 3A 5C 95 5C 5C 78: the 5C at index 4 belongs to 表, so
// PathPart cuts after index 5 and keeps "C:\表\". FolderPart also drops that last delimiter, except
// at a root: "C:\Tools\x.exe" gives "C:\Tools", but "C:\x.exe" keeps "C:\", since a bare "C:" is
// what the drive-relative "C:x.exe" gives.
const PathCase kWindowsCases[] = {
    {"WinWithEmpty", &windowsCodePage932PathRules, Op::WithTrailing, "", "\\"},
    {"WinWithFolder", &windowsCodePage932PathRules, Op::WithTrailing, "C:\\Photos", "C:\\Photos\\"},
    {"WinWithKeepsOne", &windowsCodePage932PathRules, Op::WithTrailing, "C:\\Photos\\", "C:\\Photos\\"},
    {"WinWithDrive", &windowsCodePage932PathRules, Op::WithTrailing, "C:", "C:\\"},
    {"WinWithTrailByteIsNoDelimiter", &windowsCodePage932PathRules, Op::WithTrailing, "C:\\" + kOmote,
     "C:\\" + kOmote + "\\"},
    {"WinWithAfterDoubleByteFolder", &windowsCodePage932PathRules, Op::WithTrailing, "C:\\" + kOmote + "\\",
     "C:\\" + kOmote + "\\"},
    {"WinWithHalfWidthKanaIsSingle", &windowsCodePage932PathRules, Op::WithTrailing, "C:\\\xB1\\",
     "C:\\\xB1\\"},
    {"WinWithoutFolder", &windowsCodePage932PathRules, Op::WithoutTrailing, "C:\\Photos\\", "C:\\Photos"},
    {"WinWithoutDriveRoot", &windowsCodePage932PathRules, Op::WithoutTrailing, "C:\\", "C:"},
    {"WinWithoutOnlyOne", &windowsCodePage932PathRules, Op::WithoutTrailing, "\\\\", "\\"},
    {"WinWithoutKeepsTrailByte", &windowsCodePage932PathRules, Op::WithoutTrailing, "C:\\" + kOmote,
     "C:\\" + kOmote},
    {"WinWithoutEmpty", &windowsCodePage932PathRules, Op::WithoutTrailing, "", ""},
    {"WinLastFile", &windowsCodePage932PathRules, Op::LastComponent, "C:\\Photos\\a.jpg", "a.jpg"},
    {"WinLastEndsWithDelimiter", &windowsCodePage932PathRules, Op::LastComponent, "C:\\Photos\\", ""},
    {"WinLastDrive", &windowsCodePage932PathRules, Op::LastComponent, "C:", ""},
    {"WinLastAfterDrive", &windowsCodePage932PathRules, Op::LastComponent, "C:x.jpg", "x.jpg"},
    {"WinLastNoSeparator", &windowsCodePage932PathRules, Op::LastComponent, "a.jpg", "a.jpg"},
    {"WinLastDoubleByte", &windowsCodePage932PathRules, Op::LastComponent, "C:\\" + kOmote, kOmote},
    {"WinLastShare", &windowsCodePage932PathRules, Op::LastComponent, "\\\\server\\share", "share"},
    {"WinLastLoneLeadByteAtEnd", &windowsCodePage932PathRules, Op::LastComponent, "C:\\a\x95", "a\x95"},
    {"WinPartFile", &windowsCodePage932PathRules, Op::PathPart, "C:\\Photos\\a.jpg", "C:\\Photos\\"},
    {"WinPartDrive", &windowsCodePage932PathRules, Op::PathPart, "C:", "C:"},
    {"WinPartNoSeparator", &windowsCodePage932PathRules, Op::PathPart, "a.jpg", ""},
    {"WinPartDoubleByte", &windowsCodePage932PathRules, Op::PathPart, "C:\\" + kOmote, "C:\\"},
    {"WinPartInsideDoubleByte", &windowsCodePage932PathRules, Op::PathPart, "C:\\" + kOmote + "\\x",
     "C:\\" + kOmote + "\\"},
    {"WinPartShare", &windowsCodePage932PathRules, Op::PathPart, "\\\\server\\share", "\\\\server\\"},
    {"WinPartServer", &windowsCodePage932PathRules, Op::PathPart, "\\\\server", "\\\\"},
    {"WinPartRoot", &windowsCodePage932PathRules, Op::PathPart, "\\", "\\"},
    {"WinFolderTools", &windowsCodePage932PathRules, Op::FolderPart, "C:\\Tools\\x.exe", "C:\\Tools"},
    {"WinFolderDriveRoot", &windowsCodePage932PathRules, Op::FolderPart, "C:\\x.exe", "C:\\"},
    {"WinFolderRoot", &windowsCodePage932PathRules, Op::FolderPart, "\\x.exe", "\\"},
    {"WinFolderShare", &windowsCodePage932PathRules, Op::FolderPart, "\\\\server\\share\\x",
     "\\\\server\\share"},
    {"WinFolderShareRoot", &windowsCodePage932PathRules, Op::FolderPart, "\\\\x", "\\\\"},
    {"WinFolderDriveRelative", &windowsCodePage932PathRules, Op::FolderPart, "C:x.exe", "C:"},
    {"WinFolderNoSeparator", &windowsCodePage932PathRules, Op::FolderPart, "x.exe", ""},
    {"WinFolderAfterTrailByte", &windowsCodePage932PathRules, Op::FolderPart, "C:\\" + kOmote + "\\x.exe",
     "C:\\" + kOmote},
    {"WinFolderRelativeDoubleByte", &windowsCodePage932PathRules, Op::FolderPart, kOmote + "\\x", kOmote},
};

// ValuesIn takes the whole table, so a new row runs without a change here; its name must differ
// from the others, as gtest refuses duplicate test names.
INSTANTIATE_TEST_SUITE_P(Windows932, PathOperation, ::testing::ValuesIn(kWindowsCases), caseName);

// The first two inputs both end in the byte 5C, so the last byte alone cannot decide the answer;
// what stands before it matters.
TEST(WindowsPathRules, EndsWithDelimiterIgnoresTrailBytes) {
    const PathRules& windows = windowsCodePage932PathRules();
    EXPECT_FALSE(windows.endsWithDelimiter("C:\\" + kOmote));
    // Here the byte before the last is itself 5C, but as the second half of 表 it is used up, and
    // the final 5C stands alone.
    EXPECT_TRUE(windows.endsWithDelimiter("C:\\" + kOmote + "\\"));
    // The colon separates a drive from a name for LastComponent and PathPart, yet it does not
    // count as a delimiter.
    EXPECT_FALSE(windows.endsWithDelimiter("C:"));
    EXPECT_FALSE(windows.endsWithDelimiter(""));
}

TEST(WindowsPathRules, WithoutLeadBytesEverySecondByteIsPlain) {
    // The same rules without the code page's lead bytes: 0x5C after 0x95 is
    // a delimiter again, which shows the lead-byte test is what protects 表.
    const PathRules singleByte = windowsPathRules(nullptr);
    // The same input as in the test above, with the opposite answer: only the lead-byte test
    // differs.
    EXPECT_TRUE(singleByte.endsWithDelimiter("C:\\" + kOmote));
    // One byte goes, not one character: 43 3A 5C 95 5C becomes 43 3A 5C 95, which leaves half of 表
    // behind.
    EXPECT_EQ(singleByte.withoutTrailingDelimiter("C:\\" + kOmote), "C:\\\x95");
}

TEST(WindowsPathRules, NamesAreNotCaseSensitive) {
    EXPECT_FALSE(windowsCodePage932PathRules().caseSensitiveNames());
    EXPECT_EQ(windowsCodePage932PathRules().delimiter(), '\\');
}

// One byte value and whether it opens a double-byte character.
struct LeadByteCase {
    unsigned char byte;
    bool leads;
};

// gtest finds this overload through the namespace of LeadByteCase, so the two must stay together.
// The int{} matters: an unsigned char would be written as a character, while 0x9F now prints as
// "0x9f".
void PrintTo(const LeadByteCase& c, std::ostream* os) { *os << "0x" << std::hex << int{c.byte}; }

class CodePage932LeadByte : public ::testing::TestWithParam<LeadByteCase> {};

// The leading bytes are 0x81 to 0x9F and 0xE0 to 0xFC. Comparing with `leads` checks both
// directions, so a range that is too wide fails as surely as one too narrow. The row for 0x5C
// keeps the delimiter from being a lead byte, which would make the two at the start of "\\server"
// one character.
TEST_P(CodePage932LeadByte, LeadsOnlyInsideTheTwoRanges) {
    EXPECT_EQ(isCodePage932LeadByte(GetParam().byte), GetParam().leads);
}

// The edges of both ranges, and the single-byte characters around them
// (0x80, 0xA0 and the half-width katakana 0xA1-0xDF, 0xFD-0xFF).
INSTANTIATE_TEST_SUITE_P(Edges, CodePage932LeadByte,
                         ::testing::Values(LeadByteCase{0x5C, false}, LeadByteCase{0x80, false},
                                           LeadByteCase{0x81, true}, LeadByteCase{0x9F, true},
                                           LeadByteCase{0xA0, false}, LeadByteCase{0xB1, false},
                                           LeadByteCase{0xDF, false}, LeadByteCase{0xE0, true},
                                           LeadByteCase{0xFC, true}, LeadByteCase{0xFD, false},
                                           LeadByteCase{0xFF, false}));

// The parent of a Windows folder path, as leaving a folder finds it: the
// path part of the folder without its trailing delimiter, with a trailing
// delimiter added again. (The browser itself climbs real folders in its own
// tests.)
struct LeaveChain {
    // Becomes the test's name as well as its printed form, so it may hold only what gtest allows
    // in a name.
    const char* name;
    std::vector<std::string> folders;  // each is what leaving the one before opens
};

void PrintTo(const LeaveChain& c, std::ostream* os) { *os << c.name; }

class LeaveFolder : public ::testing::TestWithParam<LeaveChain> {};

// Each step starts from the listed folder, not from the result of the step before, so one wrong
// step does not spoil the later ones. A chain of n folders makes n - 1 checks.
TEST_P(LeaveFolder, OpensTheParentUpToTheRoot) {
    const LeaveChain& c = GetParam();
    const PathRules& rules = windowsCodePage932PathRules();
    for (std::size_t i = 1; i < c.folders.size(); ++i) {
        // All steps share one test, so the trace tells which folder was being left when a check
        // fails.
        SCOPED_TRACE(c.folders[i - 1]);
        EXPECT_EQ(
            rules.withTrailingDelimiter(rules.pathPart(rules.withoutTrailingDelimiter(c.folders[i - 1]))),
            c.folders[i]);
    }
}

// A chain that ends in the same folder twice shows that leaving the root stays there: "C:\" loses
// its delimiter, the path part of "C:" is "C:", and the delimiter comes back. The share chain goes
// on past the server, from "\\" to "\", because only one delimiter is dropped at a time.
INSTANTIATE_TEST_SUITE_P(
    Paths, LeaveFolder,
    ::testing::Values(LeaveChain{"WinDriveRootStays", {"C:\\Photos\\2004\\", "C:\\Photos\\", "C:\\", "C:\\"}},
                      LeaveChain{"WinShare", {"\\\\server\\share\\", "\\\\server\\", "\\\\", "\\", "\\"}},
                      LeaveChain{"WinDoubleByteFolder", {"C:\\" + kOmote + "\\", "C:\\"}}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace sorvane::platform
