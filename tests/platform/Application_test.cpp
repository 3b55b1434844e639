// The application's title, taken from its executable's file name.
#include "platform/Application.h"

#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace sorvane::platform {
namespace {

// One row of the table. `name` becomes part of the test's name, where gtest takes only letters,
// digits and underscores, and must be unique in the table.
struct TitleCase {
    const char* name;
    const char* executablePath;
    const char* title;
};

// gtest finds this by overload and uses it in its messages; without it the row would be printed as
// raw bytes.
void PrintTo(const TitleCase& c, std::ostream* out) { *out << c.name; }

class ApplicationTitleOfPath : public testing::TestWithParam<TitleCase> {};

TEST_P(ApplicationTitleOfPath, IsTheFileNameUpToItsFirstDotWithTheRestInLowerCase) {
    EXPECT_EQ(ApplicationTitleOf(GetParam().executablePath), GetParam().title);
}

// The folder goes before the cut at the first dot: "/opt/v1.2/Picture.Browser" becomes
// "Picture.Browser" and then "Picture". The other way round, the dot in "v1.2" would end the title
// inside the folder. ".Viewer" has its first dot at the very start, so nothing is left of it.
INSTANTIATE_TEST_SUITE_P(
    Paths, ApplicationTitleOfPath,
    testing::Values(TitleCase{"PlainName", "Sorvane", "Sorvane"},
                    TitleCase{"FolderIsDropped", "/usr/local/bin/Sorvane", "Sorvane"},
                    TitleCase{"UpperCaseAfterTheFirstLetterIsLowered", "/opt/SORVANE", "Sorvane"},
                    TitleCase{"LowerCaseFirstLetterStays", "/usr/bin/sorvane", "sorvane"},
                    TitleCase{"CutAtTheFirstDot", "/opt/My.Viewer.exe", "My"},
                    TitleCase{"DotsInTheFolderDoNotCut", "/opt/v1.2/Picture.Browser", "Picture"},
                    TitleCase{"BlanksAndDigitsStay", "/opt/PHOTO Cull 2", "Photo cull 2"},
                    TitleCase{"BytesBeyondAsciiStayAsTheyAre", "/opt/\xC3\x89TUDE\xC3\x89",
                              "\xC3\x89tude\xC3\x89"},
                    TitleCase{"HiddenFileGivesNothing", "/home/me/.Viewer", ""},
                    TitleCase{"FolderAloneGivesNothing", "/usr/bin/", ""},
                    TitleCase{"EmptyPathGivesNothing", "", ""}),
    [](const testing::TestParamInfo<TitleCase>& param) { return std::string(param.param.name); });

// This test program's own executable is Application_test.
TEST(ApplicationTitle, IsTheTitleOfTheRunningExecutable) {
    // These expectations hang on the name the test is built under, so renaming the executable
    // means changing them too.
    EXPECT_EQ(ApplicationTitle(), "Application_test");
    const std::string path = ExecutablePath();
    EXPECT_TRUE(path.starts_with("/")) << path;
    EXPECT_TRUE(path.ends_with("/Application_test")) << path;
}

}  // namespace
}  // namespace sorvane::platform
