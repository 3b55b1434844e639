/*
 * Compares the pane-to-picture ratios of height and width and lets the smaller one decide the
 * drawn size.
 */
#include "display/rules/FitRule.h"

namespace sorvane {

DrawRect fitToPane(PixelSize picture, PixelSize pane) {
    const double w = picture.width;
    const double h = picture.height;
    const double rv = pane.height / h;
    const double rh = pane.width / w;

    DrawRect natural{true, 0.0F, 0.0F, static_cast<float>(w), static_cast<float>(h)};
    if (rv >= rh) {
        if (rh > 1.0) return natural;
        // A 400x300 picture in a 200x200 pane has rh 0.5 and rv about 0.67, giving 200x150.
        return {false, 0.0F, 0.0F, static_cast<float>(pane.width), static_cast<float>(h * rh)};
    }
    if (rv > 1.0) return natural;
    return {false, 0.0F, 0.0F, static_cast<float>(w * rv), static_cast<float>(pane.height)};
}

}  // namespace sorvane
