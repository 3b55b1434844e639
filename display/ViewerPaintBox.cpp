/*
 * Draws the viewer's current picture: each paint asks for the path, has the composer fill the
 * shared buffer for the widget's device pixels and copies that buffer over, and a finished decode
 * asks for another paint.
 */
#include "display/ViewerPaintBox.h"

#include <utility>

#include "display/PaneCopy.h"

namespace sorvane {

ViewerPaintBox::ViewerPaintBox(QImage& buffer, std::function<std::string()> picture,
                               std::function<void()> decoded, QWidget* parent)
    : QWidget(parent),
      buffer_(buffer),
      picture_(std::move(picture)),
      composer_([this, decoded = std::move(decoded)](const std::string& path) {
          // A decode that ends after the path changed is dropped. The callback runs before
          // update(), so a resize it makes is in place for the repaint.
          if (!composer_.waiting() || path != picture_()) return;
          if (decoded) decoded();
          update();
      }) {
    // Opaque: the paint covers every pixel, so nothing is erased beneath it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    paintOnEveryExposure(*this);
}

std::optional<QSize> ViewerPaintBox::decodedPictureSize(const std::string& path) {
    return composer_.keptPictureSize({path, QSize(), buffer_.size(), true});
}

void ViewerPaintBox::paintEvent(QPaintEvent*) { PaintBoxPaint(); }

void ViewerPaintBox::PaintBoxPaint() {
    composer_.compose(buffer_, devicePixelsOf(*this, size()), {picture_(), QSize(), buffer_.size(), true},
                      {});
    copyBufferToPane(*this, buffer_);
}

}  // namespace sorvane
