/*
 * Checks the decision whether the environment names a window system, made from three strings and
 * without opening a display. The strings stand for the requested Qt platform and the two display
 * variables, and an empty one means unset.
 */
#include "app/DisplayCheck.h"

#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace sorvane {
namespace {

struct DisplayCase {
    const char* name;
    std::string qpaPlatform;
    std::string display;
    std::string waylandDisplay;
    bool named;
};

void PrintTo(const DisplayCase& c, std::ostream* out) { *out << c.name; }

class DisplayCheckTest : public testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayCheckTest, TellsWhetherAWindowSystemIsNamed) {
    const DisplayCase& c = GetParam();
    EXPECT_EQ(displayNamed(c.qpaPlatform, c.display, c.waylandDisplay), c.named);
}

// Rows that name a platform leave both display variables empty, so the platform alone decides.
// Options after a colon are ignored, a semicolon separates fallbacks, and a name must match in
// full: "offscreenish" doesn't count as "offscreen".
INSTANTIATE_TEST_SUITE_P(
    Environments, DisplayCheckTest,
    testing::Values(DisplayCase{"Nothing", "", "", "", false}, DisplayCase{"X11", "", ":0", "", true},
                    DisplayCase{"Wayland", "", "", "wayland-0", true},
                    DisplayCase{"XcbWithoutDisplay", "xcb", "", "", false},
                    DisplayCase{"Offscreen", "offscreen", "", "", true},
                    DisplayCase{"VncWithOptions", "vnc:size=800x600", "", "", true},
                    DisplayCase{"FallbackListEndingDisplayless", "wayland;offscreen", "", "", true},
                    DisplayCase{"FallbackListNeedingDisplay", "wayland;xcb", "", "", false},
                    DisplayCase{"PlatformNamePrefixIsNotEnough", "offscreenish", "", "", false}),
    [](const testing::TestParamInfo<DisplayCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace sorvane
