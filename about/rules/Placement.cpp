/*
 * Integer pixel arithmetic for laying out a window: fitting a panel round its controls, keeping a
 * control clear of those before it, and centring a window.
 */
#include "about/rules/Placement.h"

#include <algorithm>
#include <climits>

namespace sorvane {

PanelFit FitPanel(const std::vector<Rect>& controls, int border) {
    // Returning here keeps the extreme starting values below out of the subtractions, which they
    // would overflow.
    if (controls.empty()) return {0, 0, 2 * border, 2 * border};
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (const Rect& control : controls) {
        left = std::min(left, control.left);
        top = std::min(top, control.top);
        right = std::max(right, control.left + control.width);
        bottom = std::max(bottom, control.top + control.height);
    }
    return {border - left, border - top, right - left + 2 * border, bottom - top + 2 * border};
}

int LeftAfter(int designLeft, const std::vector<Rect>& predecessors, int gap) {
    int left = designLeft;
    for (const Rect& predecessor : predecessors)
        left = std::max(left, predecessor.left + predecessor.width + gap);
    return left;
}

Point CentredOnWorkArea(int width, int height, const Rect& workArea) {
    // A window larger than the area gets a negative offset: width 1003 in 1000 gives -3 / 2 = -1.
    return {workArea.left + (workArea.width - width) / 2, workArea.top + (workArea.height - height) / 2};
}

}  // namespace sorvane
