// The name and the folder of a POSIX path, as bytes.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/linux/PathParts.h"

namespace sorvane::platform {
namespace {

struct PartsCase {
    const char* name;
    std::string path;
    std::string fileName;
    std::string folder;
    // Differs from `folder` even where the path ends in slashes: "/home/u/Pictures//" loses both
    // here, yet its folder keeps both.
    std::string withoutTrailing;
};

void PrintTo(const PartsCase& c, std::ostream* out) { *out << c.name; }

class PathParts : public ::testing::TestWithParam<PartsCase> {};

// The three functions get the same path and are checked with EXPECT, so one wrong part does not
// hide the result of the others.
TEST_P(PathParts, SplitsThePath) {
    const PartsCase& c = GetParam();
    EXPECT_EQ(fileNameOf(c.path), c.fileName);
    EXPECT_EQ(folderOf(c.path), c.folder);
    EXPECT_EQ(withoutTrailingSlashes(c.path), c.withoutTrailing);
}

// The file name is looked for after trailing slashes are passed over, so "a/" gives "a". The
// folder is the text up to the last slash without that slash, as "a/b" gives "a"; the slash stays
// when nothing or another slash stands before it, as in "/sorvane" to "/" and "//x" to "//".
INSTANTIATE_TEST_SUITE_P(
    Paths, PathParts,
    ::testing::Values(
        // name, path, its file name, its folder, the path without trailing '/'s
        PartsCase{"file_in_folder", "/usr/bin/sorvane", "sorvane", "/usr/bin", "/usr/bin/sorvane"},
        PartsCase{"top_level", "/sorvane", "sorvane", "/", "/sorvane"}, PartsCase{"root", "/", "", "/", "/"},
        PartsCase{"only_slashes", "///", "", "///", "/"}, PartsCase{"empty", "", "", "", ""},
        PartsCase{"bare_name", "sorvane", "sorvane", "", "sorvane"},
        PartsCase{"relative", "a/b", "b", "a", "a/b"}, PartsCase{"relative_folder", "a/", "a", "a", "a"},
        PartsCase{"folder_with_its_trailing_slash", "/home/u/Pictures/", "Pictures", "/home/u/Pictures",
                  "/home/u/Pictures"},
        PartsCase{"folder_with_trailing_slashes", "/home/u/Pictures//", "Pictures", "/home/u/Pictures//",
                  "/home/u/Pictures"},
        PartsCase{"dot_name", "/home/u/.hidden", ".hidden", "/home/u", "/home/u/.hidden"},
        PartsCase{"backslash_and_colon_are_name_bytes", "/a\\b/C:x", "C:x", "/a\\b", "/a\\b/C:x"},
        PartsCase{"bytes_of_no_utf8", "/\x95\\/\xFF\xFE.jpg", "\xFF\xFE.jpg", "/\x95\\",
                  "/\x95\\/\xFF\xFE.jpg"},
        PartsCase{"double_slash_root", "//x", "x", "//", "//x"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace sorvane::platform
