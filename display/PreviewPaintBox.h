#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QSize>
#include <QWidget>

#include "display/PictureLoader.h"
#include "platform/FileIdentity.h"

namespace sorvane {

// The preview pane: shows the main window's current picture fitted into
// the pane. Every paint composes the whole pane in PreviewBuffer and copies
// it to the screen in one step, so the pane never shows a half-drawn state.
//
// Each paint looks at the file afresh (its identity: device, inode, size,
// times); the picture is drawn from a decode of that very state of the
// file, never from an older one. When none is at hand, the decode runs on a
// worker thread and the pane keeps what it showed (white if that was an
// older state of the same file) until the decode is done and paints again.
// Once a picture is shown, its neighbours are decoded ahead.
class PreviewPaintBox : public QWidget {
public:
    // `currentPicture` gives the main window's current picture (bytes) at
    // each paint; `bufferSize` is the primary screen's size in pixels.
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
    [[nodiscard]] bool waitsForDecode() const { return waiting_; }
    [[nodiscard]] const PictureLoader& loader() const { return loader_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintBoxPaint();
    void compose(const std::string& path, QSize pane);
    void keepShown(const std::string& path, const std::optional<platform::FileIdentity>& identity,
                   QSize pane);
    [[nodiscard]] std::vector<PictureLoader::Key> ahead(QSize pane) const;

    std::function<std::string()> currentPicture_;
    std::function<std::vector<std::string>()> neighbours_;
    // Made once at the screen's size and never resized.
    QImage PreviewBuffer;
    PictureLoader loader_;
    // What PreviewBuffer holds: the pane size composed and the file state
    // drawn (none for white).
    QSize composedPane_;
    std::string shownPath_;
    std::optional<platform::FileIdentity> shownIdentity_;
    bool waiting_ = false;
};

}  // namespace sorvane
