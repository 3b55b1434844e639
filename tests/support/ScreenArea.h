#pragma once

#include <QImage>
#include <QRect>

namespace sorvane::test {

// What the screen shows in `area` (global coordinates), as the X server
// holds it, whichever window lies on top there; an xcb client only.
[[nodiscard]] QImage screenArea(const QRect& area);

}  // namespace sorvane::test
