#include "platform/qt/ExactCaption.h"

#include <QEvent>
#include <QObject>

#include "platform/qt/NativeCaption.h"

namespace sorvane::platform {

namespace {

// Runs after Qt has written the caption: a new caption, or a new native
// window that Qt gave the caption.
class CaptionKeeper final : public QObject {
public:
    explicit CaptionKeeper(QWidget& window) : QObject(&window), window_(window) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if ((event->type() == QEvent::WindowTitleChange || event->type() == QEvent::WinIdChange) &&
            window_.windowTitle().isEmpty())
            WriteEmptyNativeCaption(window_);
        return false;
    }

private:
    QWidget& window_;
};

}  // namespace

void KeepCaptionExact(QWidget& window) {
    if (window.findChild<CaptionKeeper*>(QString(), Qt::FindDirectChildrenOnly) == nullptr)
        new CaptionKeeper(window);
    if (window.windowTitle().isEmpty()) WriteEmptyNativeCaption(window);
}

}  // namespace sorvane::platform
