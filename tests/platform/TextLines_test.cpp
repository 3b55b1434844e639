// Splitting a text file's bytes into lines.
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/linux/TextLines.h"

namespace sorvane::platform {
namespace {

struct LinesCase {
    const char* name;
    // A std::string and not a C string, so that a text can hold NUL bytes.
    std::string text;
    LineEnd end;
    std::vector<std::string> expected;
};

void PrintTo(const LinesCase& c, std::ostream* out) { *out << c.name; }

class SplitLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(SplitLines, GivesEachLineInOrder) {
    const LinesCase& c = GetParam();
    std::vector<std::string> lines;
    // Copies each view into a string of its own, so that the list can be compared with the
    // expected one.
    for (std::string_view line : splitLines(c.text, c.end)) lines.emplace_back(line);
    EXPECT_EQ(lines, c.expected);
}

// Under this rule only "\n" ends a line and a "\r" before it is kept. The other rule also drops
// one "\r" from the end of a line, even from a last line without a feed: "a\r\r\n" gives "a\r".
constexpr LineEnd kLf = LineEnd::LineFeed;
constexpr LineEnd kCrLf = LineEnd::LineFeedOrCrLf;

// A feed ends a line and doesn't start another, so "\n\na\n\n" gives four lines, not five, and an
// empty text gives none.
INSTANTIATE_TEST_SUITE_P(
    Texts, SplitLines,
    ::testing::Values(LinesCase{"empty_text", "", kLf, {}}, LinesCase{"one_line_with_end", "a\n", kLf, {"a"}},
                      LinesCase{"no_end_after_the_last_line", "a\nb", kLf, {"a", "b"}},
                      LinesCase{"empty_lines_stay", "\n\na\n\n", kLf, {"", "", "a", ""}},
                      LinesCase{"lone_end_of_line", "\n", kLf, {""}},
                      LinesCase{"crlf_kept_as_bytes_of_the_line", "a\r\nb\r\n", kLf, {"a\r", "b\r"}},
                      LinesCase{"crlf_dropped", "a\r\nb\r\n", kCrLf, {"a", "b"}},
                      LinesCase{"crlf_last_line_without_feed", "a\r\nb\r", kCrLf, {"a", "b"}},
                      LinesCase{"only_one_cr_dropped", "a\r\r\n", kCrLf, {"a\r"}},
                      LinesCase{"cr_inside_a_line_stays", "a\rb\n", kCrLf, {"a\rb"}},
                      LinesCase{"lone_crlf", "\r\n", kCrLf, {""}},
                      LinesCase{"nul_and_other_bytes_stay",
                                std::string("a\0b\n\xFF\n", 6),
                                kLf,
                                {std::string("a\0b", 3), "\xFF"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(SplitLines, LinesAreViewsIntoTheText) {
    const std::string text = "first\nsecond";
    // The views own nothing, so text must outlive them. The second line starts at 6, after the
    // five letters of "first" and the feed.
    const std::vector<std::string_view> lines = splitLines(text);
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[1].data(), text.data() + 6);
}

}  // namespace
}  // namespace sorvane::platform
