#pragma once

#include <cstdlib>

#include <QColor>
#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

namespace sorvane::test {

// Predicates on the colours of what the program drew or decoded, as test
// assertions that say which colour they met where.

inline testing::AssertionResult reddish(QRgb colour) {
    if (qRed(colour) > 200 && qGreen(colour) < 60 && qBlue(colour) < 60) return testing::AssertionSuccess();
    return testing::AssertionFailure() << QColor(colour).name().toStdString() << " is not reddish";
}

inline testing::AssertionResult bluish(QRgb colour) {
    if (qBlue(colour) > 200 && qRed(colour) < 60 && qGreen(colour) < 60) return testing::AssertionSuccess();
    return testing::AssertionFailure() << QColor(colour).name().toStdString() << " is not bluish";
}

// Every channel of `got`, alpha too, within `tolerance` of `expected`'s.
inline testing::AssertionResult colourNear(const QColor& got, const QColor& expected, int tolerance) {
    const bool near = std::abs(got.red() - expected.red()) <= tolerance &&
                      std::abs(got.green() - expected.green()) <= tolerance &&
                      std::abs(got.blue() - expected.blue()) <= tolerance &&
                      std::abs(got.alpha() - expected.alpha()) <= tolerance;
    if (near) return testing::AssertionSuccess();
    return testing::AssertionFailure() << got.name(QColor::HexArgb).toStdString() << " is not within "
                                       << tolerance << " of " << expected.name(QColor::HexArgb).toStdString();
}

// Every pixel of `image` inside `area` (the whole image when empty) is
// `colour`.
inline testing::AssertionResult allPixelsAre(const QImage& image, QRgb colour, QRect area = {}) {
    area = area.isEmpty() ? image.rect() : area.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != colour)
                return testing::AssertionFailure() << "the pixel at " << x << "," << y << " is "
                                                   << QColor(image.pixel(x, y)).name().toStdString()
                                                   << ", not " << QColor(colour).name().toStdString();
    return testing::AssertionSuccess();
}

}  // namespace sorvane::test
