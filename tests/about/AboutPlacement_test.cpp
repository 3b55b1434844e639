/*
 * Checks the about window's geometry and texts as plain functions, with no window opened.
 * FitPanel, LeftAfter and CentredOnWorkArea are compared with results worked out by hand,
 * rectangles being given as left, top, width and height. The text tests check names taken from the
 * executable's path, then read the mail link back with GLib, a decoder independent of the code
 * under test.
 */
#include <ostream>
#include <string>
#include <vector>

#include <glib.h>
#include <gtest/gtest.h>

#include "about/core/AboutTexts.h"
#include "about/core/Placement.h"

namespace sorvane {
namespace {

TEST(FitPanel, MovesTheDesignLayoutTwoRightAndFourDown) {
    // The design's outermost controls: the icon, the file description, the
    // headings and the last report line.
    std::vector<Rect> design = {
        {8, 8, 32, 32}, {56, 6, 92, 14}, {8, 216, 123, 16}, {16, 392, 93, 16}, {240, 192, 39, 16}};
    // The smallest left is 8 and the smallest top 6, so a margin of 10 moves everything by 2 and
    // 4. The lowest edge is 392 + 16 = 408, which gives the height 408 - 6 + 20 = 422.
    PanelFit fit = FitPanel(design, 10);
    EXPECT_EQ(fit.dx, 2);
    EXPECT_EQ(fit.dy, 4);
    EXPECT_EQ(fit.height, 422);
    // The rightmost edge is 240 + 39 = 279, and the margin counts on both sides: 291.
    EXPECT_EQ(fit.width, 279 - 8 + 20);
    // Fitted once, the layout fits as it is.
    for (Rect& r : design) {
        r.left += fit.dx;
        r.top += fit.dy;
    }
    // The smallest left and top are now 10 already, so a repeated fit must not creep.
    PanelFit again = FitPanel(design, 10);
    EXPECT_EQ(again.dx, 0);
    EXPECT_EQ(again.dy, 0);
    EXPECT_EQ(again.width, fit.width);
}

TEST(FitPanel, FollowsTheWidestLine) {
    // The second line ends at 630; taken from the first line's left, 10, with both margins the
    // width is 640.
    PanelFit fit = FitPanel({{10, 10, 100, 16}, {18, 250, 612, 16}}, 10);
    EXPECT_EQ(fit.width, 18 + 612 - 10 + 20);
}

struct FollowCase {
    const char* name;
    int designLeft;
    std::vector<Rect> predecessors;
    int gap;
    int left;
};

// gtest finds this by argument type and prints the case's name where it would otherwise dump the
// struct's bytes.
void PrintTo(const FollowCase& c, std::ostream* out) { *out << c.name; }

class Follow : public ::testing::TestWithParam<FollowCase> {};

TEST_P(Follow, StartsAtItsDesignPlaceOrAfterItsPredecessor) {
    EXPECT_EQ(LeftAfter(GetParam().designLeft, GetParam().predecessors, GetParam().gap), GetParam().left);
}

// The left edge is the larger of the design's place and the furthest predecessor's right edge plus
// the gap. A predecessor at 56 that is 188 wide ends at 244, and 244 + 8 = 252 passes 224; at 120
// wide it gives only 184, so 224 stays. With no predecessor the design's place stands.
INSTANTIATE_TEST_SUITE_P(
    Lines, Follow,
    ::testing::Values(
        FollowCase{"PredecessorAsDesigned", 224, {{56, 104, 160, 16}}, 8, 224},
        FollowCase{"NarrowerPredecessorKeepsTheDesignPlace", 224, {{56, 104, 120, 16}}, 8, 224},
        FollowCase{"WiderPredecessorPushesItRight", 224, {{56, 104, 188, 16}}, 8, 252},
        FollowCase{"JustTouchingTheGap", 224, {{56, 104, 161, 16}}, 8, 225},
        FollowCase{"ColumnAfterTheWiderOfTwo", 240, {{56, 176, 194, 16}, {56, 192, 196, 16}}, 10, 262},
        FollowCase{"ColumnWhereBothFit", 240, {{56, 176, 170, 16}, {56, 192, 172, 16}}, 10, 240},
        FollowCase{"NoPredecessor", 240, {}, 10, 240}),
    [](const auto& row) { return std::string(row.param.name); });

struct CentreCase {
    const char* name;
    Rect workArea;
    int width, height;
    Point topLeft;
};

void PrintTo(const CentreCase& c, std::ostream* out) { *out << c.name; }

class Centre : public ::testing::TestWithParam<CentreCase> {};

TEST_P(Centre, PlacesTheWindowInTheMiddleOfTheWorkArea) {
    Point p = CentredOnWorkArea(GetParam().width, GetParam().height, GetParam().workArea);
    EXPECT_EQ(p.x, GetParam().topLeft.x);
    EXPECT_EQ(p.y, GetParam().topLeft.y);
}

// Each coordinate is the area's origin plus half the spare room, as 40 + (1040 - 422) / 2 = 349. A
// window larger than its area gets a negative offset, and the halving truncates towards zero: (300
// - 401) / 2 is -50, where rounding down would give -51.
INSTANTIATE_TEST_SUITE_P(
    WorkAreas, Centre,
    ::testing::Values(CentreCase{"FullScreen", {0, 0, 1920, 1040}, 400, 422, {760, 309}},
                      CentreCase{"OddRemainderTruncated", {0, 0, 1921, 1041}, 400, 422, {760, 309}},
                      CentreCase{"TaskbarAtTop", {0, 40, 1920, 1040}, 400, 422, {760, 349}},
                      CentreCase{"TaskbarOnTheLeft", {64, 0, 1856, 1080}, 400, 422, {792, 329}},
                      CentreCase{"SecondScreen", {1920, 0, 1280, 1024}, 400, 422, {2360, 301}},
                      CentreCase{"LargerThanTheArea", {0, 0, 300, 300}, 401, 423, {-50, -61}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(AboutTexts, DeriveFromTheExecutablesPath) {
    EXPECT_EQ(InfoFormCaption("Sorvane", "0.8.3.10"), "Sorvane Ver.0.8.3.10 - InfoForm");
    EXPECT_EQ(InfoFormCaption("Sorvane", ""), "Sorvane Ver. - InfoForm");
    EXPECT_EQ(ExecutableFileName("/opt/x/My.Viewer.exe"), "My.Viewer.exe");
    EXPECT_EQ(ShortcutName("/opt/x/My.Viewer.exe"), "My.Viewer");
    EXPECT_EQ(ShortcutName("/usr/bin/Sorvane"), "Sorvane");
    EXPECT_EQ(ShortcutName("/opt/.Sorvane"), ".Sorvane");
    EXPECT_EQ(ShortcutName("/opt/v1.2/Sorvane"), "Sorvane") << "a dot in the folder is no extension";
    EXPECT_EQ(ExecutableFolder("/opt/x/Sorvane"), "/opt/x/");
    EXPECT_EQ(ExecutableFolder("/Sorvane"), "/");
    EXPECT_EQ(MailLink("me@example.org", "My.Viewer.exe"),
              "MailTo:me@example.org?subject=from [My.Viewer.exe] user");
}

struct MailCase {
    const char* name;
    std::string fileName;
    // A case that leaves this out gets a copy of fileName, which works only while fileName is
    // declared first.
    std::string shownName = fileName;  // as the subject shows it
};

void PrintTo(const MailCase& c, std::ostream* out) { *out << c.name; }

class MailLinkToTheMaker : public ::testing::TestWithParam<MailCase> {};

// Read back the way a mail program does: the query after the first '?',
// split at '&', each value percent-decoded; no fragment.
TEST_P(MailLinkToTheMaker, CarriesTheFileNameInTheSubjectAlone) {
    std::string link = MailLink("me@example.org", GetParam().fileName);
    const std::string head = "MailTo:me@example.org?";
    ASSERT_EQ(link.substr(0, head.size()), head) << link;
    std::string query = link.substr(head.size());
    EXPECT_EQ(query.find_first_of("#?&"), std::string::npos) << link;
    // Without the www-form flag a '+' stays a '+', as the Plus case expects. A malformed escape
    // makes the parser return null.
    GHashTable* fields = g_uri_parse_params(query.c_str(), -1, "&", G_URI_PARAMS_NONE, nullptr);
    ASSERT_NE(fields, nullptr) << link;
    EXPECT_EQ(g_hash_table_size(fields), 1u) << link;
    const auto* subject = static_cast<const char*>(g_hash_table_lookup(fields, "subject"));
    EXPECT_EQ(std::string(subject != nullptr ? subject : "(none)"),
              "from [" + GetParam().shownName + "] user");
    g_hash_table_unref(fields);
}

INSTANTIATE_TEST_SUITE_P(
    FileNames, MailLinkToTheMaker,
    ::testing::Values(MailCase{"Plain", "Sorvane"}, MailCase{"Dotted", "My.Viewer.exe"},
                      MailCase{"Attachment", "x&attach=/etc/passwd"},
                      MailCase{"MoreRecipients", "x&cc=a@b.c&to=d@e.f"}, MailCase{"Fragment", "x#y"},
                      MailCase{"Percent", "100%25 %zz %"}, MailCase{"QuestionMark", "x?body=hi"},
                      MailCase{"Blanks", "my viewer"}, MailCase{"Brackets", "[x]] user&"},
                      MailCase{"Plus", "a+b"}, MailCase{"LineBreak", "x\r\nBcc: a@b.c"},
                      MailCase{"Japanese", "写真"}, MailCase{"NotUtf8", "a\xff\xfe", "a\uFFFD\uFFFD"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(MailLink, LeavesAPlainNameAsItStands) {
    EXPECT_EQ(MailLink("me@example.org", "My.Viewer.exe"),
              "MailTo:me@example.org?subject=from [My.Viewer.exe] user");
    // The inserted name alone is escaped: its blank becomes %20 while the blanks of the fixed
    // subject text stay as they are.
    EXPECT_EQ(MailLink("me@example.org", "a b&c"), "MailTo:me@example.org?subject=from [a%20b%26c] user");
}

}  // namespace
}  // namespace sorvane
