#pragma once

#include <QAction>
#include <QColor>

namespace sorvane {

class PathListBox;

// How a list shows that it holds the keyboard focus: an aqua background,
// and its trash item enabled and holding Delete. Without the focus the list
// has the window colour and its trash item is disabled, with no shortcut.
class FocusCue {
public:
    static inline const QColor kAqua{0, 255, 255};

    FocusCue(PathListBox& list, QAction& trashItem);

    void enter();
    void exit();

private:
    PathListBox& list_;
    QAction& trashItem_;
    QColor windowColour_;
};

}  // namespace sorvane
