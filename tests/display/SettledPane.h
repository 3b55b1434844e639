#pragma once

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include "display/PreviewPaintBox.h"

namespace sorvane::test {

// What the preview pane shows once the decode of its current picture is
// done: painted through its own paint handler until it no longer waits.
inline QImage settledPane(PreviewPaintBox& box) {
    QImage pane;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        pane = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
        return !box.waitsForDecode();
    })) << "the pane still waits for a decode";
    return pane;
}

}  // namespace sorvane::test
