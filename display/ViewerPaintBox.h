#pragma once

#include <functional>
#include <string>

#include <QImage>
#include <QWidget>

namespace sorvane {

// The viewer's drawing surface: the picture at its own size, composed in
// the window's screen-sized buffer and copied to the screen in one step.
class ViewerPaintBox : public QWidget {
public:
    // `buffer` belongs to the window and outlives the paint box; `picture`
    // gives the path to draw at each paint.
    ViewerPaintBox(QImage& buffer, std::function<std::string()> picture, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintBoxPaint();

    QImage& buffer_;
    std::function<std::string()> picture_;
};

}  // namespace sorvane
