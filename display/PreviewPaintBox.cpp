#include "display/PreviewPaintBox.h"

#include <utility>

#include <QPainter>
#include <QRegion>

#include "display/PaneCopy.h"
#include "display/core/FittedPicture.h"

namespace sorvane {

PreviewPaintBox::PreviewPaintBox(std::function<std::string()> currentPicture, QSize bufferSize,
                                 QWidget* parent)
    : QWidget(parent),
      currentPicture_(std::move(currentPicture)),
      PreviewBuffer(bufferSize, QImage::Format_RGB32),
      loader_([this](const std::string& path) {
          // The picture waited for is ready: the paint finds it kept.
          if (waiting_ && path == currentPicture_()) update();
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

void PreviewPaintBox::forgetDecoded() { loader_.forget(); }

void PreviewPaintBox::paintEvent(QPaintEvent*) { PaintBoxPaint(); }

void PreviewPaintBox::PaintBoxPaint() {
    compose(currentPicture_(), size());
    copyBufferToPane(*this, PreviewBuffer);
}

std::vector<PictureLoader::Key> PreviewPaintBox::ahead(QSize pane) const {
    std::vector<PictureLoader::Key> keys;
    if (!neighbours_ || pane.isEmpty()) return keys;
    for (std::string& path : neighbours_()) keys.push_back({std::move(path), pane, PreviewBuffer.size()});
    return keys;
}

void PreviewPaintBox::compose(const std::string& path, QSize pane) {
    // A collapsed pane shows nothing; the file is not even looked at.
    const std::optional<platform::FileIdentity> identity =
        pane.isEmpty() ? std::nullopt : platform::regularFileIdentity(path);
    const PictureLoader::Key key{path, pane, PreviewBuffer.size()};
    std::shared_ptr<const FittedPicture> picture = identity ? loader_.find(key, *identity) : nullptr;
    if (picture || !identity) {
        drawFitted(PreviewBuffer, pane, picture ? *picture : FittedPicture{});
        composedPane_ = pane;
        shownPath_ = path;
        shownIdentity_ = picture ? identity : std::nullopt;
        waiting_ = false;
        loader_.want(std::nullopt, std::nullopt, ahead(pane));
        return;
    }
    waiting_ = true;
    loader_.want(key, identity, ahead(pane));
    keepShown(path, identity, pane);
}

void PreviewPaintBox::keepShown(const std::string& path,
                                const std::optional<platform::FileIdentity>& identity, QSize pane) {
    // The same file in another state than the one drawn: the old picture
    // is not shown again, not even for the time of the decode.
    if (path == shownPath_ && shownIdentity_ && !(shownIdentity_ == identity)) {
        drawFitted(PreviewBuffer, pane, FittedPicture{});
        composedPane_ = pane;
        shownIdentity_ = std::nullopt;
        return;
    }
    // Where the pane grew beyond what was composed, white.
    const QRegion beyond = QRegion(QRect(QPoint(0, 0), pane)).subtracted(QRect(QPoint(0, 0), composedPane_));
    if (beyond.isEmpty()) return;
    QPainter painter(&PreviewBuffer);
    for (const QRect& part : beyond) painter.fillRect(part, Qt::white);
    composedPane_ = pane;
}

}  // namespace sorvane
