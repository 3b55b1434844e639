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

struct Point {
    int x = 0;
    int y = 0;
};

// The top-left corner that centres a window of outer size `width` x
// `height` on `workArea`; halves truncated toward zero.
[[nodiscard]] Point CentredOnWorkArea(int width, int height, const Rect& workArea);

}  // namespace sorvane
