/*
 * Shows the current picture in two passes when it is not yet decoded. The first paint starts the
 * decode and copies the buffer as it stands; the composer's callback then schedules a second
 * paint, which finds the picture kept.
 */
#include "display/PreviewPaintBox.h"

#include <utility>

#include "display/PaneCopy.h"

namespace sorvane {

PreviewPaintBox::PreviewPaintBox(std::function<std::string()> currentPicture, QSize bufferSize,
                                 QWidget* parent)
    : QWidget(parent),
      currentPicture_(std::move(currentPicture)),
      PreviewBuffer(bufferSize, QImage::Format_RGB32),
      composer_([this](const std::string& path) {
          // The picture waited for is ready: the paint finds it kept.
          if (composer_.waiting() && path == currentPicture_()) update();
      }) {
    // Opaque: the paint covers every pixel, so nothing is erased beneath it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    PreviewBuffer.fill(Qt::white);
    paintOnEveryExposure(*this);
}

void PreviewPaintBox::setNeighbours(std::function<std::vector<std::string>()> neighbours) {
    neighbours_ = std::move(neighbours);
}

void PreviewPaintBox::repaintNow() {
    if (isVisible()) repaint();
}

// An abandoned decode never calls back, so a pane that was waiting stays as it is until something
// else makes it paint.
void PreviewPaintBox::forgetDecoded() { composer_.loader().forget(); }

void PreviewPaintBox::paintEvent(QPaintEvent*) { PaintBoxPaint(); }

void PreviewPaintBox::PaintBoxPaint() {
    const QSize pane = devicePixelsOf(*this, size());
    composer_.compose(PreviewBuffer, pane, {currentPicture_(), pane, PreviewBuffer.size()}, ahead(pane));
    copyBufferToPane(*this, PreviewBuffer);
}

std::vector<PictureLoader::Key> PreviewPaintBox::ahead(QSize pane) const {
    std::vector<PictureLoader::Key> keys;
    if (!neighbours_ || pane.isEmpty()) return keys;
    // Pane and buffer size must equal those PaintBoxPaint puts in its key, or the picture decoded
    // ahead would not be found when it becomes current.
    for (std::string& path : neighbours_()) keys.push_back({std::move(path), pane, PreviewBuffer.size()});
    return keys;
}

}  // namespace sorvane
