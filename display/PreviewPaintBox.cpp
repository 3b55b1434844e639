#include "display/PreviewPaintBox.h"

#include <utility>

#include <QPainter>

#include "display/PaneCopy.h"
#include "display/core/ComposePicture.h"

namespace sorvane {

PreviewPaintBox::PreviewPaintBox(std::function<std::string()> currentPicture, QSize bufferSize,
                                 QWidget* parent)
    : QWidget(parent),
      currentPicture_(std::move(currentPicture)),
      PreviewBuffer(bufferSize, QImage::Format_RGB32) {
    // Opaque: the paint covers every pixel, so nothing is erased beneath it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    PreviewBuffer.fill(Qt::white);
    paintOnEveryExposure(*this);
}

void PreviewPaintBox::repaintNow() {
    if (isVisible()) repaint();
}

void PreviewPaintBox::paintEvent(QPaintEvent*) { PaintBoxPaint(); }

void PreviewPaintBox::PaintBoxPaint() {
    composeFitted(PreviewBuffer, size(), currentPicture_());
    copyBufferToPane(*this, PreviewBuffer);
}

}  // namespace sorvane
