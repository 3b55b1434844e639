#pragma once

#include <QSplitter>

#include "ui/SplitterRule.h"

namespace sorvane {

// The three panes side by side with a splitter right of each list. A drag
// shows a line that follows the pointer and resizes the list on release;
// the other list keeps its width and the preview takes the rest, also when
// the window is resized.
class PaneSplitter : public QSplitter {
public:
    static constexpr int kHandleWidth = 5;

    // Takes the three panes in; the lists start `listWidth` wide.
    PaneSplitter(QWidget* folderList, QWidget* fileList, QWidget* preview, int listWidth,
                 QWidget* parent = nullptr);

    [[nodiscard]] PaneWidths widths() const;
    void setWidths(PaneWidths widths);
    // What a drag of `list`'s splitter, released where the list would be
    // `wanted` pixels wide, does to the panes as they are now.
    void dragTo(SplitList list, int wanted);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onSplitterMoved(int position, int index);
    void applyDrag(PaneWidths before, SplitList list, int wanted);

    PaneWidths beforeDrag_;
};

}  // namespace sorvane
