#pragma once

#include <vector>

namespace sorvane {

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// How a panel fits its controls: move every control by (dx, dy) so that
// their bounding box lies `border` pixels in from the panel's top-left, and
// make the panel the box plus `border` on each side.
struct PanelFit {
    int dx = 0;
    int dy = 0;
    int width = 0;
    int height = 0;
};

[[nodiscard]] PanelFit FitPanel(const std::vector<Rect>& controls, int border);

// The left edge of a control that follows `predecessors` on their lines:
// its design left, or `gap` pixels after the furthest right edge among them
// where that reaches past the design left less the gap. The predecessors
// are given as they really are, so that no font makes the two overlap.
[[nodiscard]] int LeftAfter(int designLeft, const std::vector<Rect>& predecessors, int gap);

struct Point {
    int x = 0;
    int y = 0;
};

// The top-left corner that centres a window of outer size `width` x
// `height` on `workArea`; halves truncated toward zero.
[[nodiscard]] Point CentredOnWorkArea(int width, int height, const Rect& workArea);

}  // namespace sorvane
