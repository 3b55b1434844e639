#pragma once

namespace sorvane {

// A size in pixels; a toolkit's own size converts to it at the toolkit's
// edge.
struct PixelSize {
    int width = 0;
    int height = 0;
};

// Where a picture goes in a pane, its top-left corner always at (0, 0).
// `natural` means drawn pixel for pixel at its own size; otherwise the whole
// picture is scaled into the rectangle, which keeps fractions.
struct DrawRect {
    bool natural = false;
    float x = 0.0F;
    float y = 0.0F;
    float width = 0.0F;
    float height = 0.0F;

    friend bool operator==(const DrawRect&, const DrawRect&) = default;
};

// Where a picture of `picture` pixels is drawn in a pane of `pane` pixels:
// natural size when it is smaller than the pane both ways, else scaled by the
// smaller ratio, the limiting side filling the pane exactly. Equal ratios
// count as width-limited, and a ratio of exactly 1.0 takes the scaled form.
// `picture` must not be empty.
[[nodiscard]] DrawRect fitToPane(PixelSize picture, PixelSize pane);

}  // namespace sorvane
