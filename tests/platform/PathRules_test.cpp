// The POSIX path rules the program lives by on Linux: '/' alone delimits,
// every other byte (a '\', a ':', a byte of no valid UTF-8) is part of a
// name.
#include <string>

#include <gtest/gtest.h>

#include "platform/PathRules.h"
#include "tests/platform/PathOperationCases.h"

namespace sorvane::platform {
namespace {

// WithoutTrailing takes off a single delimiter and has no exception for the root: "//" becomes
// "/", and "/" becomes empty. LastComponent is what follows the last delimiter, so "/a/" gives an
// empty name. PathPart keeps the delimiter it ends at, "/a/b" giving "/a/", while FolderPart drops
// it unless the result would be empty or end in another one: "/usr/bin/x" gives "/usr/bin", but
// "//x" gives "//".
const PathCase kPosixCases[] = {
    {"PosixWithEmpty", &PathRules::posix, Op::WithTrailing, "", "/"},
    {"PosixWithRoot", &PathRules::posix, Op::WithTrailing, "/", "/"},
    {"PosixWithFolder", &PathRules::posix, Op::WithTrailing, "/home/u", "/home/u/"},
    {"PosixWithBackslashIsACharacter", &PathRules::posix, Op::WithTrailing, "/a\\", "/a\\/"},
    {"PosixWithUtf8", &PathRules::posix, Op::WithTrailing, "/\xE8\xA1\xA8", "/\xE8\xA1\xA8/"},
    {"PosixWithNotUtf8", &PathRules::posix, Op::WithTrailing, "/\x95", "/\x95/"},
    {"PosixWithoutRoot", &PathRules::posix, Op::WithoutTrailing, "/", ""},
    {"PosixWithoutFolder", &PathRules::posix, Op::WithoutTrailing, "/a/b/", "/a/b"},
    {"PosixWithoutOnlyOne", &PathRules::posix, Op::WithoutTrailing, "//", "/"},
    {"PosixLastFile", &PathRules::posix, Op::LastComponent, "/a/b.jpg", "b.jpg"},
    {"PosixLastFolder", &PathRules::posix, Op::LastComponent, "/a/", ""},
    {"PosixLastColonIsACharacter", &PathRules::posix, Op::LastComponent, "/C:x", "C:x"},
    {"PosixLastNotUtf8", &PathRules::posix, Op::LastComponent, "/a/\xFF\xFE.jpg", "\xFF\xFE.jpg"},
    {"PosixPartRoot", &PathRules::posix, Op::PathPart, "/", "/"},
    {"PosixPartFile", &PathRules::posix, Op::PathPart, "/a/b", "/a/"},
    {"PosixPartTopLevel", &PathRules::posix, Op::PathPart, "/a", "/"},
    {"PosixPartNoSeparator", &PathRules::posix, Op::PathPart, "b", ""},
    {"PosixPartByteBeforeDelimiter", &PathRules::posix, Op::PathPart, "/a\x95/b", "/a\x95/"},
    {"PosixFolderFile", &PathRules::posix, Op::FolderPart, "/usr/bin/x", "/usr/bin"},
    {"PosixFolderTopLevel", &PathRules::posix, Op::FolderPart, "/x", "/"},
    {"PosixFolderDoubleDelimiter", &PathRules::posix, Op::FolderPart, "//x", "//"},
    {"PosixFolderNoSeparator", &PathRules::posix, Op::FolderPart, "x", ""},
};

// The Posix prefix keeps these rows apart from other instantiations of the same PathOperation
// suite.
INSTANTIATE_TEST_SUITE_P(Posix, PathOperation, ::testing::ValuesIn(kPosixCases), caseName);

// The empty path has no last byte to look at and must answer false, not read before its start.
TEST(PathRules, PosixEndsWithDelimiterOnlyAtASlash) {
    EXPECT_TRUE(PathRules::posix().endsWithDelimiter("/"));
    EXPECT_TRUE(PathRules::posix().endsWithDelimiter("/a/"));
    EXPECT_FALSE(PathRules::posix().endsWithDelimiter("/a\\"));
    EXPECT_FALSE(PathRules::posix().endsWithDelimiter(""));
}

#ifdef _WIN32
// Names are UTF-8 at the interface: the last byte of 表 (E8 A1 A8) is no
// delimiter, with no lead-byte test at all.
TEST(PathRules, NativeRulesAreWindowsWithCaseInsensitiveNames) {
    EXPECT_EQ(nativePathRules().delimiter(), '\\');
    EXPECT_FALSE(nativePathRules().caseSensitiveNames());
    EXPECT_EQ(nativePathRules().withTrailingDelimiter("C:\\\xE8\xA1\xA8"), "C:\\\xE8\xA1\xA8\\");
    EXPECT_EQ(nativePathRules().lastComponent("C:\\\xE8\xA1\xA8"), "\xE8\xA1\xA8");
    // The root of a drive keeps its delimiter, since "C:" without it names the current folder of
    // that drive.
    EXPECT_EQ(nativePathRules().folderPart("C:\\x.exe"), "C:\\");
}
#else
TEST(PathRules, NativeRulesArePosixWithCaseSensitiveNames) {
    // Compares addresses: both functions must hand out the same object, not two objects with equal
    // rules.
    EXPECT_EQ(&nativePathRules(), &PathRules::posix());
    EXPECT_TRUE(nativePathRules().caseSensitiveNames());
    EXPECT_EQ(nativePathRules().delimiter(), '/');
}
#endif

}  // namespace
}  // namespace sorvane::platform
