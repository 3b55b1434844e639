#pragma once

// The pictures and the reference that the scaled decoders are compared
// with: what the pane showed when Qt decoded the whole picture.

#include <algorithm>
#include <cstdlib>
#include <string>

#include <QByteArray>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace sorvane::test {

// Something a reduction can get wrong in every way: a diagonal colour
// gradient, fine stripes that must average out, bars whose edges lie at
// rows that no strip or block of the file begins at, and a translucent
// patch.
inline QImage scene(QSize size, bool translucent) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(200, 30, 40));
    gradient.setColorAt(1, QColor(20, 90, 220));
    painter.fillRect(QRect(QPoint(0, 0), size), gradient);
    for (int x = 0; x < size.width() / 3; x += 2) painter.fillRect(x, 0, 1, size.height() / 2, Qt::black);
    for (int y = size.height() / 7; y < size.height(); y += size.height() / 5 + 3)
        painter.fillRect(size.width() / 3, y, size.width() / 3, 3, Qt::black);
    if (translucent) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(size.width() / 2, size.height() / 2, size.width() / 2, size.height() / 2,
                         QColor(0, 160, 0, 90));
    }
    return image;
}

// The largest difference of any channel, and the mean one, between two
// pictures of one size, both premultiplied.
struct Difference {
    int largest = 0;
    double mean = 0;
};

inline Difference differenceOf(const QImage& a, const QImage& b) {
    Difference d;
    long long total = 0;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            for (int shift : {24, 16, 8, 0}) {
                const int delta =
                    std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF));
                d.largest = std::max(d.largest, delta);
                total += delta;
            }
        }
    d.mean = static_cast<double>(total) / (4.0 * x.width() * x.height());
    return d;
}

// The reference: the whole picture decoded, then scaled smoothly by Qt.
inline QImage naiveReduction(const std::string& bytes, QSize target) {
    QImage whole = QImage::fromData(QByteArray::fromStdString(bytes));
    return whole.convertToFormat(QImage::Format_ARGB32_Premultiplied)
        .scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace sorvane::test
