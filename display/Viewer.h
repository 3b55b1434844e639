#pragma once

#include <string>

#include <QImage>
#include <QWidget>

class QCloseEvent;
class QMoveEvent;
class QScrollArea;

namespace sorvane {

class ViewerPaintBox;

// The full-size viewer: one picture at its own pixel size, scrolled when it
// is larger than the window. An always-on-top window owned by the main
// window, created hidden and only hidden again when closed. It has no keys
// of its own: the main window's menu shortcuts act while it is active.
class TForm2 : public QWidget {
public:
    explicit TForm2(QWidget* mainWindow);

    // Shows `path` (bytes), placing the window over the main window the
    // first time, and makes the viewer the active window. The picture is
    // decoded on a worker thread; until it is, the viewer keeps what it
    // showed, and then takes the picture's size and shows it.
    void ShowPicture(const std::string& path);

    // The path shown, bytes as the file system names it, or empty. The
    // caption is its readable form and stands for it.
    [[nodiscard]] const std::string& ViewerPicture() const { return viewerPicture_; }
    // Whether the viewer still waits for the decode of its picture.
    [[nodiscard]] bool waitsForDecode() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void FormCreate();
    void FormClose(QCloseEvent* event);
    void placeOverMainWindow();
    void keepOuterSize();
    void sizeToPicture();

    QWidget* mainWindow_;
    // Made once at the primary screen's size and never resized.
    QImage ViewerBuffer;
    std::string viewerPicture_;
    QScrollArea* ScrollBox1 = nullptr;
    ViewerPaintBox* PaintBox = nullptr;
    bool shownBefore_ = false;
    // The first outer size waits for the window's frame, which a window
    // manager adds some time after the first showing.
    bool outerSizePending_ = false;
};

}  // namespace sorvane
