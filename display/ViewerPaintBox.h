#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QImage>
#include <QSize>
#include <QWidget>

#include "display/PaneComposer.h"

namespace sorvane {

// The viewer's drawing surface: the picture at its own size, composed in
// the window's screen-sized buffer and copied to the screen in one step.
// The part within the buffer is decoded once on a worker thread and kept,
// so that a scroll or an exposure draws it again without reading the file,
// as long as a fresh look at the file finds it unchanged.
class ViewerPaintBox : public QWidget {
public:
    // `buffer` belongs to the window and outlives the paint box; `picture`
    // gives the path to draw at each paint; `decoded()` is called when the
    // picture to show has been decoded.
    ViewerPaintBox(QImage& buffer, std::function<std::string()> picture, std::function<void()> decoded,
                   QWidget* parent = nullptr);

    // The size of the picture at `path` if it is decoded for the file as it
    // is now.
    [[nodiscard]] std::optional<QSize> decodedPictureSize(const std::string& path);
    // Whether the pane still waits for the decode of what it must show.
    [[nodiscard]] bool waitsForDecode() const { return composer_.waiting(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintBoxPaint();

    QImage& buffer_;
    std::function<std::string()> picture_;
    PaneComposer composer_;
};

}  // namespace sorvane
