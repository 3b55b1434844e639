#include "display/Viewer.h"

#include <algorithm>

#include <QCloseEvent>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QPalette>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include "display/PaneCopy.h"
#include "display/ViewerPaintBox.h"
#include "platform/ReadOnlyFile.h"
#include "platform/qt/ExactCaption.h"

namespace sorvane {

namespace {

const QSize kOuterSize(362, 386);
const QSize kFirstPaintBoxSize(350, 355);

}  // namespace

TForm2::TForm2(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window | Qt::WindowStaysOnTopHint), mainWindow_(mainWindow) {
    FormCreate();
}

void TForm2::FormCreate() {
    ViewerBuffer = QImage(primaryScreenDevicePixels(), QImage::Format_RGB32);
    ViewerBuffer.fill(Qt::white);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    resize(kOuterSize);
    // An empty path shows as an empty caption, never as the program's name.
    platform::KeepCaptionExact(*this);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ScrollBox1->viewport()->setBackgroundRole(QPalette::Button);
    ScrollBox1->viewport()->setAutoFillBackground(true);
    // The viewer takes no keys: what the main window's shortcuts leave
    // does nothing, and in particular never scrolls.
    ScrollBox1->setFocusPolicy(Qt::NoFocus);

    PaintBox = new ViewerPaintBox(
        ViewerBuffer, [this] { return viewerPicture_; }, [this] { sizeToPicture(); });
    PaintBox->setObjectName(QStringLiteral("PaintBox"));
    PaintBox->resize(kFirstPaintBoxSize);
    ScrollBox1->setWidget(PaintBox);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ScrollBox1);
}

bool TForm2::waitsForDecode() const { return PaintBox->waitsForDecode(); }

void TForm2::ShowPicture(const std::string& path) {
    viewerPicture_ = path;
    if (!platform::regularFileExists(path)) viewerPicture_.clear();
    // Decoded before (or not yet: then once it is).
    sizeToPicture();
    setWindowTitle(QFile::decodeName(QByteArray::fromStdString(viewerPicture_)));

    if (!shownBefore_) {
        placeOverMainWindow();
        outerSizePending_ = true;
    }
    show();
    raise();
    activateWindow();
    keepOuterSize();
    shownBefore_ = true;
    PaintBox->repaint();
}

// The paint box takes the picture's size once it is decoded, one picture
// pixel for each device pixel; anything that is no picture leaves it as it
// was.
void TForm2::sizeToPicture() {
    if (viewerPicture_.empty()) return;
    if (const std::optional<QSize> size = PaintBox->decodedPictureSize(viewerPicture_))
        PaintBox->resize(logicalSizeOf(*PaintBox, *size));
}

// Centred over the main window's outer rectangle, halves rounded toward
// zero, never above or left of the screen's origin.
void TForm2::placeOverMainWindow() {
    const QRect main = mainWindow_ != nullptr ? mainWindow_->frameGeometry() : QRect();
    const QSize outer = frameGeometry().size();
    move(std::max(0, main.left() + (main.width() - outer.width()) / 2),
         std::max(0, main.top() + (main.height() - outer.height()) / 2));
}

// The window's first size includes its frame, which is known only once the
// window is shown, under a window manager only once it has framed the
// window (which moves it).
void TForm2::keepOuterSize() {
    if (!outerSizePending_) return;
    const QSize frame = frameGeometry().size() - size();
    if (frame == QSize(0, 0)) return;
    outerSizePending_ = false;
    resize(kOuterSize - frame);
}

void TForm2::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    keepOuterSize();
}

void TForm2::closeEvent(QCloseEvent* event) { FormClose(event); }

// Closing only hides the window; picture, size and place stay for the next
// showing.
void TForm2::FormClose(QCloseEvent* event) {
    event->accept();
    outerSizePending_ = false;
    hide();
}

}  // namespace sorvane
