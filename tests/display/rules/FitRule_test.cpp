/*
 * Checks fitToPane against a table of picture sizes, pane sizes and the rectangle expected for
 * each pair. Every row is a FitCase that runs as a test of its own, so a failure names its row and
 * the others still run. Together the rows pin down which side limits the scale, when a picture
 * keeps its natural size and how fractions of a pixel survive.
 */
#include "display/rules/FitRule.h"

#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace sorvane {

// GoogleTest finds this by argument-dependent lookup, so it stands in the namespace of DrawRect
// and outside the unnamed one.
void PrintTo(const DrawRect& r, std::ostream* os) {
    *os << (r.natural ? "natural " : "scaled ") << r.x << ',' << r.y << ' ' << r.width << 'x' << r.height;
}

namespace {

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
struct FitCase {
    const char* name;
    PixelSize picture;
    PixelSize pane;
    DrawRect expected;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class FitRuleTest : public testing::TestWithParam<FitCase> {};

TEST_P(FitRuleTest, DrawsWhereTheTableSays) {
    const FitCase& c = GetParam();
    EXPECT_EQ(fitToPane(c.picture, c.pane), c.expected);
}

// For 800x600 the ratios are 372/800 = 0.465 and 415/600 = 0.69; the smaller one wins, giving 372
// x 279. For 100x50 both ratios exceed 1, so the picture stays natural.
const PixelSize pane{372, 415};

// Expected fractions are computed in double and cast to float last, since a differently rounded
// literal could miss the result.
INSTANTIATE_TEST_SUITE_P(
    Pane372x415, FitRuleTest,
    testing::Values(FitCase{"Landscape_WidthLimited", {800, 600}, pane, {false, 0, 0, 372.0F, 279.0F}},
                    FitCase{"Portrait_HeightLimited", {300, 600}, pane, {false, 0, 0, 207.5F, 415.0F}},
                    FitCase{"WideAndShort_WidthLimited", {400, 100}, pane, {false, 0, 0, 372.0F, 93.0F}},
                    FitCase{"Small_NaturalSize", {100, 50}, pane, {true, 0, 0, 100.0F, 50.0F}},
                    FitCase{"EqualRatios_WidthLimited", {744, 830}, pane, {false, 0, 0, 372.0F, 415.0F}},
                    // A ratio of exactly 1.0 takes the scaled form, at the same size.
                    FitCase{"ExactlyThePane_Scaled", {372, 415}, pane, {false, 0, 0, 372.0F, 415.0F}},
                    FitCase{"FullWidthShorter_Scaled", {372, 100}, pane, {false, 0, 0, 372.0F, 100.0F}},
                    FitCase{"FullHeightNarrower_Scaled", {100, 415}, pane, {false, 0, 0, 100.0F, 415.0F}},
                    FitCase{"OnePixelNarrower_Natural", {371, 414}, pane, {true, 0, 0, 371.0F, 414.0F}},
                    // Pictures one pixel wide or high: the other side shrinks
                    // below a pixel, never to zero or beyond.
                    FitCase{"OnePixelWideAndTall_HeightLimited",
                            {1, 1000},
                            pane,
                            {false, 0, 0, static_cast<float>(1 * (415.0 / 1000)), 415.0F}},
                    FitCase{"OnePixelHighAndWide_WidthLimited",
                            {1000, 1},
                            pane,
                            {false, 0, 0, 372.0F, static_cast<float>(1 * (372.0 / 1000))}},
                    FitCase{"OnePixel_Natural", {1, 1}, pane, {true, 0, 0, 1.0F, 1.0F}},
                    // The product is rounded to a float, not to whole pixels.
                    FitCase{"FractionKept",
                            {1000, 999},
                            PixelSize{100, 100},
                            {false, 0, 0, 100.0F, static_cast<float>(999 * (100.0 / 1000))}},
                    FitCase{"ThirdKeptAsFloat",
                            {300, 100},
                            PixelSize{100, 100},
                            {false, 0, 0, 100.0F, static_cast<float>(100 * (100.0 / 300))}}),
    [](const testing::TestParamInfo<FitCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace sorvane
