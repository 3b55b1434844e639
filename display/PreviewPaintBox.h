#pragma once

#include <functional>
#include <string>

#include <QImage>
#include <QSize>
#include <QWidget>

namespace sorvane {

// The preview pane: shows the main window's current picture fitted into
// the pane. Every paint composes the whole pane in PreviewBuffer and copies
// it to the screen in one step, so the pane never shows a half-drawn state.
class PreviewPaintBox : public QWidget {
public:
    // `currentPicture` gives the main window's current picture (bytes) at
    // each paint; `bufferSize` is the primary screen's size in pixels.
    PreviewPaintBox(std::function<std::string()> currentPicture, QSize bufferSize, QWidget* parent = nullptr);

    // Paints before returning while the pane is visible; nothing otherwise.
    void repaintNow();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintBoxPaint();

    std::function<std::string()> currentPicture_;
    // Made once at the screen's size and never resized.
    QImage PreviewBuffer;
};

}  // namespace sorvane
