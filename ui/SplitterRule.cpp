/*
 * Computes the pane widths after a drag by plain arithmetic, keeping their sum unchanged.
 */
#include "ui/SplitterRule.h"

#include <algorithm>

namespace sorvane {

PaneWidths widthsAfterDrag(PaneWidths before, SplitList list, int wanted) {
    const int total = before.folderList + before.fileList + before.preview;
    const int other = list == SplitList::Folder ? before.fileList : before.folderList;
    // From 200, 200 and 400, a folder list dragged to 900 stops at 800 - 200 - 30 = 570. The inner
    // max keeps clamp's upper bound from falling below its lower one.
    int width = std::clamp(wanted, 0, std::max(0, total - other - kMinPreviewWidth));
    if (width <= kCollapseWidth) width = 0;
    PaneWidths after = before;
    (list == SplitList::Folder ? after.folderList : after.fileList) = width;
    after.preview = total - after.folderList - after.fileList;
    return after;
}

}  // namespace sorvane
