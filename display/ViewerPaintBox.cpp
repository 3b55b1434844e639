#include "display/ViewerPaintBox.h"

#include <utility>

#include "display/PaneCopy.h"
#include "display/core/ComposePicture.h"

namespace sorvane {

ViewerPaintBox::ViewerPaintBox(QImage& buffer, std::function<std::string()> picture, QWidget* parent)
    : QWidget(parent), buffer_(buffer), picture_(std::move(picture)) {
    // Opaque: the paint covers every pixel, so nothing is erased beneath it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    paintOnEveryExposure(*this);
}

void ViewerPaintBox::paintEvent(QPaintEvent*) { PaintBoxPaint(); }

void ViewerPaintBox::PaintBoxPaint() {
    composeNatural(buffer_, size(), picture_());
    copyBufferToPane(*this, buffer_);
}

}  // namespace sorvane
