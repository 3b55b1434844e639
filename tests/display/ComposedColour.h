#pragma once

#include <string>

#include <QColor>
#include <QImage>
#include <QSize>

#include <gtest/gtest.h>

#include "display/core/ComposePicture.h"
#include "tests/support/Pixels.h"

namespace sorvane::test {

// The picture at `path` (32 x 24 pixels) composed as the preview composes
// it, reduced to half and at its own size as the viewer shows it: both
// show `shown` at the top-left, within `tolerance`.
inline void expectComposedColour(const std::string& path, QColor shown, int tolerance) {
    for (QSize pane : {QSize(16, 12), QSize(32, 24)}) {
        SCOPED_TRACE(pane.width());
        QImage buffer(pane, QImage::Format_RGB32);
        composeFitted(buffer, pane, path);
        EXPECT_TRUE(colourNear(buffer.pixelColor(1, 1), shown, tolerance));
    }
}

}  // namespace sorvane::test
