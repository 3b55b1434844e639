#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QImage>
#include <QSize>
#include <QWidget>

#include "display/PaneComposer.h"

namespace sorvane {

// The preview pane: shows the main window's current picture fitted into
// the pane. Every paint composes the whole pane in PreviewBuffer and copies
// it to the screen in one step, so the pane never shows a half-drawn state.
//
// The pictures decode on worker threads (see PaneComposer): until the new
// picture is ready the pane keeps what it showed. Once a picture is shown,
// its neighbours are decoded ahead.
class PreviewPaintBox : public QWidget {
public:
    // `currentPicture` gives the main window's current picture (bytes) at
    // each paint; `bufferSize` is the primary screen's size in device pixels.
    PreviewPaintBox(std::function<std::string()> currentPicture, QSize bufferSize, QWidget* parent = nullptr);

    // The pictures to decode ahead once the current one is shown, nearest
    // first; none unless given.
    void setNeighbours(std::function<std::vector<std::string>()> neighbours);

    // Paints before returning while the pane is visible; nothing otherwise.
    void repaintNow();

    // Drops every picture decoded ahead and every decode running, as when
    // the folder changes.
    void forgetDecoded();

    // Whether the pane still waits for the decode of what it must show.
    [[nodiscard]] bool waitsForDecode() const { return composer_.waiting(); }
    [[nodiscard]] const PictureLoader& loader() const { return composer_.loader(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintBoxPaint();
    [[nodiscard]] std::vector<PictureLoader::Key> ahead(QSize pane) const;

    std::function<std::string()> currentPicture_;
    std::function<std::vector<std::string>()> neighbours_;
    // Made once at the screen's size in device pixels and never resized.
    QImage PreviewBuffer;
    PaneComposer composer_;
};

}  // namespace sorvane
