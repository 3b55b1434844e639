/*
 * Hosts three panes in a horizontal splitter and puts its own resize rule in place of the widths
 * Qt settles on after a drag. A mouse press on a handle stores the widths in beforeDrag_. When Qt
 * then reports the move, onSplitterMoved turns the handle's position into a wanted list width, and
 * applyDrag sets what widthsAfterDrag makes of the stored widths.
 */
#include "ui/PaneSplitter.h"

#include <QEvent>

namespace sorvane {

namespace {
constexpr int kFolderIndex = 0;
constexpr int kFileIndex = 1;
constexpr int kPreviewIndex = 2;
}  // namespace

PaneSplitter::PaneSplitter(QWidget* folderList, QWidget* fileList, QWidget* preview, int listWidth,
                           QWidget* parent)
    : QSplitter(Qt::Horizontal, parent) {
    addWidget(folderList);
    addWidget(fileList);
    addWidget(preview);
    setHandleWidth(kHandleWidth);
    setOpaqueResize(false);
    setChildrenCollapsible(true);
    setCollapsible(kPreviewIndex, false);
    preview->setMinimumWidth(kMinPreviewWidth);
    setStretchFactor(kFolderIndex, 0);
    setStretchFactor(kFileIndex, 0);
    setStretchFactor(kPreviewIndex, 1);
    // Handle 0 belongs to the first pane and is hidden by Qt, so the two usable handles are 1 and
    // 2.
    for (int i = 1; i <= kPreviewIndex; ++i) {
        handle(i)->setFocusPolicy(Qt::NoFocus);
        handle(i)->installEventFilter(this);
    }
    setSizes({listWidth, listWidth, 1 << 16});
    connect(this, &QSplitter::splitterMoved, this, &PaneSplitter::onSplitterMoved);
}

PaneWidths PaneSplitter::widths() const {
    const QList<int> s = sizes();
    return {s.value(kFolderIndex), s.value(kFileIndex), s.value(kPreviewIndex)};
}

void PaneSplitter::setWidths(PaneWidths widths) {
    setSizes({widths.folderList, widths.fileList, widths.preview});
}

// Starts from the current widths, whereas a mouse drag starts from those stored at the press.
void PaneSplitter::dragTo(SplitList list, int wanted) { applyDrag(widths(), list, wanted); }

void PaneSplitter::applyDrag(PaneWidths before, SplitList list, int wanted) {
    setWidths(widthsAfterDrag(before, list, wanted));
}

bool PaneSplitter::eventFilter(QObject* watched, QEvent* event) {
    // The widths at the start of a drag, before Qt's own move changes them.
    if (event->type() == QEvent::MouseButtonPress) beforeDrag_ = widths();
    return QSplitter::eventFilter(watched, event);
}

void PaneSplitter::onSplitterMoved(int position, int index) {
    // Handle i stands left of pane i; the pane left of it is the list it resizes.
    const PaneWidths before =
        beforeDrag_.folderList + beforeDrag_.fileList + beforeDrag_.preview > 0 ? beforeDrag_ : widths();
    // Cleared so that a later move without a press falls back to the current widths instead of
    // reusing old ones.
    beforeDrag_ = {};
    // With a left edge of 0, a folder list of 200 and a handle of 5, the file list starts at 205,
    // so handle 2 dropped at 405 asks for 200.
    const int left = index == kFileIndex ? contentsRect().left()
                                         : contentsRect().left() + before.folderList + handleWidth();
    applyDrag(before, index == kFileIndex ? SplitList::Folder : SplitList::File, position - left);
}

}  // namespace sorvane
