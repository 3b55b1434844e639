/*
 * Checks the arithmetic that lays out a panel and its window: shifting and sizing a set of
 * rectangles, placing a control after its predecessors, and centring a window on a work area. The
 * layout functions get plain numbers and return plain numbers, so no window is opened. The last
 * two are driven by tables whose rows carry a name, the input and the expected result.
 */
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "about/rules/Placement.h"

namespace sorvane {
namespace {

// The margin is 10 on each side. The smallest left is 8 and the smallest top 6, so the shift is 10
// - 8 = 2 and 10 - 6 = 4. The lowest edge is 392 + 16 = 408, which gives a height of 408 - 6 + 20
// = 422.
TEST(FitPanel, MovesTheDesignLayoutTwoRightAndFourDown) {
    // The design's outermost controls: the icon, the file description, the
    // headings and the last report line.
    std::vector<Rect> design = {
        {8, 8, 32, 32}, {56, 6, 92, 14}, {8, 216, 123, 16}, {16, 392, 93, 16}, {240, 192, 39, 16}};
    PanelFit fit = FitPanel(design, 10);
    EXPECT_EQ(fit.dx, 2);
    EXPECT_EQ(fit.dy, 4);
    EXPECT_EQ(fit.height, 422);
    EXPECT_EQ(fit.width, 279 - 8 + 20);
    // Fitted once, the layout fits as it is.
    for (Rect& r : design) {
        r.left += fit.dx;
        r.top += fit.dy;
    }
    // Fitting must be idempotent: a second pass over shifted rectangles may not move them again.
    PanelFit again = FitPanel(design, 10);
    EXPECT_EQ(again.dx, 0);
    EXPECT_EQ(again.dy, 0);
    EXPECT_EQ(again.width, fit.width);
}

// The right edge that counts is left plus width, here 18 + 612 = 630, so the width becomes 640.
TEST(FitPanel, FollowsTheWidestLine) {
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

void PrintTo(const FollowCase& c, std::ostream* out) { *out << c.name; }

class Follow : public ::testing::TestWithParam<FollowCase> {};

TEST_P(Follow, StartsAtItsDesignPlaceOrAfterItsPredecessor) {
    EXPECT_EQ(LeftAfter(GetParam().designLeft, GetParam().predecessors, GetParam().gap), GetParam().left);
}

// The expected left is the larger of the design place and the furthest right edge plus the gap: 56
// + 188 + 8 = 252 beats 224, while 56 + 172 + 10 = 238 loses to 240.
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

// Half the spare space is added to the area's origin, as in 64 + (1856 - 400) / 2 = 792. Halves
// are cut towards zero even when negative: (300 - 401) / 2 gives -50, where rounding down would
// give -51.
INSTANTIATE_TEST_SUITE_P(
    WorkAreas, Centre,
    ::testing::Values(CentreCase{"FullScreen", {0, 0, 1920, 1040}, 400, 422, {760, 309}},
                      CentreCase{"OddRemainderTruncated", {0, 0, 1921, 1041}, 400, 422, {760, 309}},
                      CentreCase{"TaskbarAtTop", {0, 40, 1920, 1040}, 400, 422, {760, 349}},
                      CentreCase{"TaskbarOnTheLeft", {64, 0, 1856, 1080}, 400, 422, {792, 329}},
                      CentreCase{"SecondScreen", {1920, 0, 1280, 1024}, 400, 422, {2360, 301}},
                      CentreCase{"LargerThanTheArea", {0, 0, 300, 300}, 401, 423, {-50, -61}}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace sorvane
